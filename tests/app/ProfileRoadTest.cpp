// The road of a profile: two options changed, saved as " Work ", the
// MSDOS.SYS defaults loaded, "Work" loaded and applied.
#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "windows/frmSaveProfile/frmSaveProfile.h"

namespace programtest {
namespace {

// These are page positions in tabTarvik and have to follow the order of its pages.
enum Tab { kProfiles = 4, kConfiguration = 5 };

// The line break before the key and the "=" after it force a whole-key match, so "BootMenu" does
// not find "BootMenuDelay=30". A key on the very first line is not found. A last line without CR
// LF is returned up to the end of the text.
std::string OptionsLine(const std::string& sys, const std::string& key) {
    const auto at = sys.find("\r\n" + key + "=");
    if (at == std::string::npos) return "<none>";
    const auto start = at + 2;
    return sys.substr(start, sys.find("\r\n", start) - start);
}

TEST(ProfileRoad, WhatWasSavedIsWhatApplyWrites) {
    ProgramRun run;
    ASSERT_TRUE(run.StartWith(TypicalMsdosSys()));
    auto& w = run.Window();
    ASSERT_TRUE(w.chkBootMenu.UserClick());
    ASSERT_TRUE(w.txtBootDelay.UserFocus());
    ASSERT_TRUE(w.txtBootDelay.UserTypeText("5"));
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(kProfiles));
    run.Display().OnModal("frmSaveProfile", [](tk::Form& f) {
        auto& dialog = static_cast<windows::frmSaveProfile&>(f);
        // An ASSERT that fails in here leaves only the handler, not the test. The spaces around
        // the name are typed on purpose: the list must show "Work" without them.
        ASSERT_TRUE(dialog.txtProfileDescription.UserTypeText(" Work "));
        ASSERT_TRUE(dialog.cmdOK.UserClick());
    });
    ASSERT_TRUE(w.cmdSaveProfile.UserClick());
    ASSERT_EQ(std::vector<std::string>{"Work"}, w.lstProfiles.Items());

    ASSERT_TRUE(w.tabTarvik.UserSelectTab(kConfiguration));
    ASSERT_TRUE(w.cmdReset.UserClick());
    const auto defaults = run.FileBytes("C:\\MSDOS.SYS");
    ASSERT_TRUE(defaults);
    ASSERT_EQ("BootMenu=0", OptionsLine(*defaults, "BootMenu"));
    // BootMulti and BootDelay now differ from what the profile holds, so their return later proves
    // the load. BootMenu is 0 in both and could not show it alone.
    ASSERT_EQ("BootMulti=0", OptionsLine(*defaults, "BootMulti"));
    ASSERT_EQ("2", w.txtBootDelay.Text());
    ASSERT_FALSE(w.cmdApply.Enabled());

    ASSERT_TRUE(w.tabTarvik.UserSelectTab(kProfiles));
    ASSERT_TRUE(w.lstProfiles.UserSelect(0));
    ASSERT_TRUE(w.cmdLoadProfile.UserClick());
    // Loading a profile only fills the window. The file still holds the defaults until Apply,
    // which is why they turn up in MSDOS.OLD below.
    ASSERT_TRUE(w.cmdApply.Enabled());
    ASSERT_TRUE(w.cmdApply.UserClick());

    const auto sys = run.FileBytes("C:\\MSDOS.SYS");
    ASSERT_TRUE(sys);
    for (const char* line : {"BootMenu=0", "BootDelay=5", "BootMulti=1", "Network=1", "Logo=0", "BootGUI=1"}) {
        // Takes the characters before the "=", so "BootDelay=5" gives the key "BootDelay".
        const std::string key(line, std::string_view(line).find('='));
        EXPECT_EQ(line, OptionsLine(*sys, key));
    }
    EXPECT_EQ(defaults, run.FileBytes("C:\\MSDOS.OLD")) << "the defaults were the file replaced";
    EXPECT_EQ(kSystemAttributes, run.Attributes("C:\\MSDOS.SYS"));
    EXPECT_FALSE(run.Display().Boxes().empty());
    EXPECT_EQ("Profile \"Work\" has been loaded", run.Display().Boxes().back().text);
}

}  // namespace
}  // namespace programtest
