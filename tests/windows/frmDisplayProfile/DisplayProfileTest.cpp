// The profile report opened from the Profiles page: its caption and
// entries from the store (not from the controls), and its Load, Delete,
// Cancel and close box with what they leave of the main window's list.
#include <gtest/gtest.h>

#include "support/ProfilesPage.h"

namespace programtest {
namespace {

class DisplayProfile : public ProfilesPage {
protected:
    // The base fixture has to be set up first. The profile is stored before the page is opened and
    // selected last, so each test begins with Work as the chosen entry.
    void SetUp() override {
        ProfilesPage::SetUp();
        Store("Work", {{"BootMenu", "1"}, {"Network", "1"}, {"BootDelay", "7"}, {"BootGUI", "0"}});
        ToProfiles();
        Select("Work");
    }
};

TEST_F(DisplayProfile, ShowsTheStoredProfileInTwentyThreeEntries) {
    // The controls show something else; the report reads the store.
    ASSERT_TRUE(w().chkBootGUI.SetValue(tk::vbChecked));
    ASSERT_TRUE(w().chkBootMenu.SetValue(tk::vbUnchecked));
    std::vector<std::string> entries;
    Display([&](windows::frmDisplayProfile& d) {
        EXPECT_EQ("Work - Display", d.Caption());
        EXPECT_FALSE(d.lstProfileSettings.Sorted());
        EXPECT_FALSE(d.ShowInTaskbar());
        EXPECT_EQ(6510, d.Width());
        EXPECT_EQ(5280, d.Height());
        for (const tk::CommandButton* b : {&d.cmdDeleteProfile, &d.cmdLoadProfile, &d.cmdCancel}) {
            EXPECT_FALSE(b->IsDefault()) << b->Name();
            EXPECT_FALSE(b->IsCancel()) << b->Name();
        }
        EXPECT_EQ("&Delete", d.cmdDeleteProfile.Caption());
        EXPECT_EQ("&Load", d.cmdLoadProfile.Caption());
        EXPECT_EQ("Cancel", d.cmdCancel.Caption());
        EXPECT_FALSE(run.Program().ProfileListValid()) << "false while the report is open";
        // Copied out so that the entries can be checked after Cancel has closed the dialog. Cancel
        // is pressed last because it ends the report.
        entries = d.lstProfileSettings.Items();
        ASSERT_TRUE(d.cmdCancel.UserClick());
    });
    // An ASSERT, since the indexed reads below need all the entries to exist.
    ASSERT_EQ(23u, entries.size());
    EXPECT_EQ("Boot Options:", entries[0]);
    EXPECT_EQ("  The startup menu will be displayed", entries[1]);
    // The 7 comes from the stored BootDelay, and the command prompt in entry 10 from the stored
    // BootGUI of 0.
    EXPECT_EQ("  The \"Starting Windows\" message is displayed for 7 seconds", entries[7]);
    EXPECT_EQ("  The system boots to a DOS command prompt", entries[10]);
    EXPECT_EQ("  The default startup logo will be displayed", entries[15]);
    EXPECT_EQ("  Network support will be loaded", entries[18]);
    // Cancel makes the list valid again, whereas Delete and the close box leave the flag false.
    EXPECT_TRUE(run.Program().ProfileListValid());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DisplayProfile, LoadLoadsTheProfileIntoTheMainWindowAndKeepsTheList) {
    Display([](windows::frmDisplayProfile& d) { ASSERT_TRUE(d.cmdLoadProfile.UserClick()); });
    // The stored BootGUI of 0 arrives as an unticked box and BootDelay as the text 7. Apply
    // becomes enabled because the loaded values now wait to be written.
    EXPECT_EQ(tk::vbUnchecked, w().chkBootGUI.Value());
    EXPECT_EQ("7", w().txtBootDelay.Text());
    EXPECT_TRUE(w().cmdApply.Enabled());
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("Profile \"Work\" has been loaded", Boxes()[0].text);
    EXPECT_TRUE(run.Program().ProfileListValid());
    EXPECT_EQ("Work", w().lstProfiles.Text());
    EXPECT_EQ(nullptr, w().frmDisplayProfile.IfLoaded());
}

TEST_F(DisplayProfile, DeleteAsksAndTheListIsRefreshedWhateverTheAnswer) {
    struct Case {
        int answer;
        std::vector<std::string> listed;
    };
    // The order matters: answering No keeps Work in the store, so the second pass still has a
    // profile to select and delete with Yes.
    for (const Case& c : {Case{tk::vbNo, {"Work"}}, Case{tk::vbYes, {}}}) {
        SCOPED_TRACE(c.answer);
        run.Display().ClearBoxes();
        Select("Work");
        run.Display().AnswerNext(c.answer);
        Display([](windows::frmDisplayProfile& d) { ASSERT_TRUE(d.cmdDeleteProfile.UserClick()); });
        ASSERT_EQ(1u, Boxes().size());
        EXPECT_EQ("Delete Profile", Boxes()[0].title);
        EXPECT_EQ(c.listed, w().lstProfiles.Items());
        // The refreshed list has no selection even when Work is still in it, which is why each
        // pass selects Work again.
        EXPECT_EQ(-1, w().lstProfiles.ListIndex());
        EXPECT_FALSE(run.Program().ProfileListValid());
        // Work stores BootGUI as 0, so a box that is still ticked shows that the profile was not
        // loaded on the way.
        EXPECT_EQ(tk::vbChecked, w().chkBootGUI.Value()) << "nothing loaded";
    }
}

TEST_F(DisplayProfile, TheCloseBoxLeavesTheListToBeRefreshed) {
    // Stored after the page has been opened and Work selected, so the name can reach the list only
    // through the refresh that follows the close.
    Store("Added meanwhile", {{"BootGUI", "1"}});
    Display([](windows::frmDisplayProfile& d) { ASSERT_TRUE(d.UserClose()); });
    EXPECT_FALSE(run.Program().ProfileListValid());
    EXPECT_EQ((std::vector<std::string>{"Added meanwhile", "Work"}), w().lstProfiles.Items());
    EXPECT_EQ(-1, w().lstProfiles.ListIndex());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(w().cmdApply.Enabled());
}

// Every opening builds the report afresh from the store.
TEST_F(DisplayProfile, EachOpeningReadsTheStoreAgain) {
    // List(1) is the first entry below the heading and follows BootMenu. Storing 0 between the two
    // openings has to turn its text round.
    std::string first, second;
    Display([&](windows::frmDisplayProfile& d) {
        first = d.lstProfileSettings.List(1);
        ASSERT_TRUE(d.cmdCancel.UserClick());
    });
    Store("Work", {{"BootMenu", "0"}});
    Display([&](windows::frmDisplayProfile& d) {
        second = d.lstProfileSettings.List(1);
        ASSERT_TRUE(d.cmdCancel.UserClick());
    });
    EXPECT_EQ("  The startup menu will be displayed", first);
    EXPECT_EQ("  The startup menu will not be displayed", second);
}

}  // namespace
}  // namespace programtest
