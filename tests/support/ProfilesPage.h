#pragma once
// The Profiles page of a started program, as the person uses it: the page
// brought to the front, a profile selected, the save dialog filled in, and
// what the store holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "profiles/Profiles.h"
#include "support/ProgramRun.h"
#include "windows/frmDisplayProfile/frmDisplayProfile.h"
#include "windows/frmSaveProfile/frmSaveProfile.h"

namespace programtest {

using StoredPairs = std::vector<std::pair<std::string, std::string>>;

class ProfilesPage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.StartWith(TypicalMsdosSys())); }

public:
    // Public, so that tables of steps can act through them.
    static constexpr int kProfilesTab = 4;
    windows::frmTarvik& w() { return run.Window(); }
    const std::vector<testsupport::ScriptedDisplay::Box>& Boxes() { return run.Display().Boxes(); }

    // From another page, since a click on the page's own tab changes nothing.
    void ToProfiles() {
        if (w().tabTarvik.SelectedIndex() == kProfilesTab) {
            ASSERT_TRUE(w().tabTarvik.UserSelectTab(0));
        }
        ASSERT_TRUE(w().tabTarvik.UserSelectTab(kProfilesTab));
    }
    // Brings a page to the front, then clicks the option on it.
    void ClickOption(int tab, tk::CheckBox& box) {
        ASSERT_TRUE(w().tabTarvik.UserSelectTab(tab));
        ASSERT_TRUE(box.UserClick());
    }
    // A profile put straight into the store, as an earlier run saved it.
    void Store(const std::string& name, const StoredPairs& values) {
        for (const auto& [key, value] : values)
            (void)run.Program().Store().WriteStoreValue("Tarvik 95", profiles::ProfileSection(name), key, value);
    }
    std::string Stored(const std::string& name, const std::string& key) {
        return run.Program().Store().ReadStoreValue("Tarvik 95", profiles::ProfileSection(name), key, "<none>");
    }
    // Selects the entry as the person clicks it.
    void Select(const std::string& name) {
        const auto& items = w().lstProfiles.Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] == name) {
                ASSERT_TRUE(w().lstProfiles.UserSelect(static_cast<int>(i)));
                return;
            }
        }
        FAIL() << name << " is not in the list";
    }
    // Display, Load and Delete: all enabled, or all disabled.
    std::string ButtonStates() {
        std::string states;
        for (const tk::CommandButton* b : {&w().cmdDisplayProfile, &w().cmdLoadProfile, &w().cmdDeleteProfile})
            states += b->Enabled() ? '1' : '0';
        return states;
    }
    // Save, with the person acting inside the dialog.
    void Save(std::function<void(windows::frmSaveProfile&)> act) {
        run.Display().OnModal("frmSaveProfile", [act](tk::Form& f) { act(static_cast<windows::frmSaveProfile&>(f)); });
        ASSERT_TRUE(w().cmdSaveProfile.UserClick());
    }
    // Save under a typed name, ended with OK.
    void SaveAs(const std::string& typed) {
        Save([typed](windows::frmSaveProfile& d) {
            ASSERT_TRUE(d.txtProfileDescription.UserTypeText(typed));
            ASSERT_TRUE(d.cmdOK.UserClick());
        });
    }
    // Display, with the person acting inside the report.
    void Display(std::function<void(windows::frmDisplayProfile&)> act) {
        run.Display().OnModal("frmDisplayProfile",
                              [act](tk::Form& f) { act(static_cast<windows::frmDisplayProfile&>(f)); });
        ASSERT_TRUE(w().cmdDisplayProfile.UserClick());
    }

    ProgramRun run;
};

}  // namespace programtest
