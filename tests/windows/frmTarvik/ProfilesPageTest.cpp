// The Profiles page: the stored names, sorted, and the states of Display,
// Load and Delete after each way the page is used.
#include <gtest/gtest.h>

#include "support/ProfilesPage.h"

namespace programtest {
namespace {

TEST_F(ProfilesPage, WithNoProfilesOnlySaveIsEnabled) {
    ToProfiles();
    EXPECT_TRUE(w().lstProfiles.Items().empty());
    EXPECT_EQ("000", ButtonStates());
    EXPECT_TRUE(w().cmdSaveProfile.Enabled());
}

TEST_F(ProfilesPage, BringingThePageToTheFrontListsTheStoredNamesSorted) {
    for (const char* name : {"zeta", "Alpha", "Gamma", "beta"}) Store(name, {{"BootGUI", "1"}});
    ToProfiles();
    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "Gamma", "zeta"}), w().lstProfiles.Items());
    EXPECT_EQ(-1, w().lstProfiles.ListIndex());
    EXPECT_EQ("000", ButtonStates());

    // Stored meanwhile, and found the next time the page comes to the front.
    Store("Delta", {{"BootGUI", "1"}});
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(0));
    ToProfiles();
    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "Delta", "Gamma", "zeta"}), w().lstProfiles.Items());
}

// Each step starts on the page with "Games" and "Work" stored and "Work"
// selected (or nothing, where the step says so).
struct Step {
    const char* what;
    bool selectFirst;
    std::function<void(ProfilesPage&)> act;
    std::string states;  // Display, Load, Delete
    std::string selected;
};

class ProfilesPageStates : public ProfilesPage {
protected:
    void Run(const Step& step) {
        ToProfiles();
        if (step.selectFirst) Select("Work");
        step.act(*this);
    }
};

TEST_F(ProfilesPageStates, FollowEveryWayThePageIsUsed) {
    const std::vector<Step> steps = {
        {"page to the front", true, [](ProfilesPage& p) { p.ToProfiles(); }, "000", ""},
        {"a click on the list", false, [](ProfilesPage& p) { p.Select("Games"); }, "111", "Games"},
        {"a save", true, [](ProfilesPage& p) { p.SaveAs("Home"); }, "000", ""},
        {"a cancelled save", true,
         [](ProfilesPage& p) { p.Save([](windows::frmSaveProfile& d) { ASSERT_TRUE(d.cmdCancel.UserClick()); }); },
         "000", ""},
        {"a delete answered Yes", true,
         [](ProfilesPage& p) {
             p.run.Display().AnswerNext(tk::vbYes);
             ASSERT_TRUE(p.w().cmdDeleteProfile.UserClick());
             EXPECT_EQ("<none>", p.Stored("Work", "BootGUI")) << "the profile is gone";
         },
         "000", ""},
        {"a delete answered No", true,
         [](ProfilesPage& p) {
             p.run.Display().AnswerNext(tk::vbNo);
             ASSERT_TRUE(p.w().cmdDeleteProfile.UserClick());
             EXPECT_EQ("1", p.Stored("Work", "BootGUI")) << "the profile is still stored";
         },
         "000", ""},
        {"a load", true, [](ProfilesPage& p) { ASSERT_TRUE(p.w().cmdLoadProfile.UserClick()); }, "111", "Work"},
        {"the report left by Cancel", true,
         [](ProfilesPage& p) {
             p.Display([](windows::frmDisplayProfile& d) { ASSERT_TRUE(d.cmdCancel.UserClick()); });
         },
         "111", "Work"},
        {"the report left by Load", true,
         [](ProfilesPage& p) {
             p.Display([](windows::frmDisplayProfile& d) { ASSERT_TRUE(d.cmdLoadProfile.UserClick()); });
         },
         "111", "Work"},
        {"the report left by Delete, Yes", true,
         [](ProfilesPage& p) {
             p.run.Display().AnswerNext(tk::vbYes);
             p.Display([](windows::frmDisplayProfile& d) { ASSERT_TRUE(d.cmdDeleteProfile.UserClick()); });
         },
         "000", ""},
        {"the report left by Delete, No", true,
         [](ProfilesPage& p) {
             p.run.Display().AnswerNext(tk::vbNo);
             p.Display([](windows::frmDisplayProfile& d) { ASSERT_TRUE(d.cmdDeleteProfile.UserClick()); });
             EXPECT_EQ("1", p.Stored("Work", "BootGUI")) << "the profile is still stored";
         },
         "000", ""},
        {"the report left by its close box", true,
         [](ProfilesPage& p) { p.Display([](windows::frmDisplayProfile& d) { ASSERT_TRUE(d.UserClose()); }); }, "000",
         ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Store("Games", {{"BootGUI", "1"}});
        Store("Work", {{"BootGUI", "1"}});
        Run(step);
        EXPECT_EQ(step.states, ButtonStates());
        EXPECT_EQ(step.selected, w().lstProfiles.Text());
        EXPECT_TRUE(w().cmdSaveProfile.Enabled());
    }
}

// The buttons can only be pressed with a profile selected; pressed all the
// same, none of them acts on an empty name.
TEST_F(ProfilesPage, WithNothingSelectedTheButtonsDoNothing) {
    Store("Work", {{"BootGUI", "1"}});
    ToProfiles();
    for (tk::CommandButton* b : {&w().cmdDisplayProfile, &w().cmdLoadProfile, &w().cmdDeleteProfile}) {
        SCOPED_TRACE(b->Name());
        b->SetEnabled(true);
        ASSERT_TRUE(b->UserClick());  // an unscripted dialog or question would throw
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(std::vector<std::string>{"Work"}, w().lstProfiles.Items());
    EXPECT_FALSE(w().cmdApply.Enabled());
}

// Enter presses the window's default button, which loads the selection.
TEST_F(ProfilesPage, LoadIsTheWindowsDefaultButton) {
    EXPECT_TRUE(w().cmdLoadProfile.IsDefault());
    for (const tk::CommandButton* b : {&w().cmdOK, &w().cmdCancel, &w().cmdApply, &w().cmdSaveProfile})
        EXPECT_FALSE(b->IsDefault()) << b->Name();
}

}  // namespace
}  // namespace programtest
