/*
 * Checks that the default number, the list of boot menu entries and the Network box of the main
 * window stay in step. With Network ticked the list has eight entries, otherwise seven: "4 - Safe
 * mode with network support" comes and goes, and the entries after it are renumbered. A click by
 * the user moves the number along with its entry, whereas a value assigned by the program leaves
 * both number and list alone. Each test starts a run from an MSDOS.SYS with chosen values, then
 * acts on the controls and compares label, list and Apply button.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace programtest {
namespace {

const char* const kAdvancedTabReason = "chkNetwork lies on the Advanced page";

struct Started {
    // EXPECT is used because an ASSERT cannot return from a constructor; a failed start is
    // reported but does not stop the test by itself.
    explicit Started(const std::string& sys) { EXPECT_TRUE(run.StartWith(sys)); }
    windows::frmTarvik& w() { return run.Window(); }
    ProgramRun run;
};

// The numbers count from 1, as they stand in the file and at the front of each entry.
struct SwitchCase {
    bool networkBefore;
    int numberBefore;
    int numberAfter;
    const char* entryAfter;
};

class NetworkSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(NetworkSwitch, TheNumberMovesWithItsEntry) {
    const SwitchCase& c = GetParam();
    Started s(
        MsdosSysWith({{"Network", c.networkBefore ? "1" : "0"}, {"BootMenuDefault", std::to_string(c.numberBefore)}}));
    auto& w = s.w();
    // Disabled by hand so that the check at the end sees the effect of the click alone. It has to
    // be enabled even in cases where the number stays the same.
    w.cmdApply.SetEnabled(false);
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(3)) << kAdvancedTabReason;
    ASSERT_TRUE(w.chkNetwork.UserClick());
    EXPECT_EQ(std::to_string(c.numberAfter), w.lblBootMenuDefault.Caption());
    // The click reverses the setting: a list that had the network entry drops to 7, and one
    // without it grows to 8.
    EXPECT_EQ(c.networkBefore ? 7 : 8, w.cmbBootMenuOption.ListCount());
    EXPECT_EQ(c.entryAfter, w.cmbBootMenuOption.Text());
    EXPECT_TRUE(w.cmdApply.Enabled());
}

// Entries 1 to 3 stand before the inserted one and keep their numbers. From 4 on each moves up by
// one, so step-by-step confirmation goes from 4 to 5.
INSTANTIATE_TEST_SUITE_P(On, NetworkSwitch,
                         ::testing::Values(SwitchCase{false, 1, 1, "1 - Normal"},
                                           SwitchCase{false, 2, 2, "2 - Logged (\\bootlog.txt)"},
                                           SwitchCase{false, 3, 3, "3 - Safe mode"},
                                           SwitchCase{false, 4, 5, "5 - Step-by-step confirmation"},
                                           SwitchCase{false, 5, 6, "6 - Command prompt only"},
                                           SwitchCase{false, 6, 7, "7 - Safe mode command prompt only"},
                                           SwitchCase{false, 7, 8, "8 - Previous version of MS-DOS"}));

// Entries after the removed one move down, so 5 becomes 4 and 8 becomes 7. A chosen 4 loses its
// own entry and keeps the number, which now names step-by-step confirmation; 4 and 5 therefore end
// at the same entry.
INSTANTIATE_TEST_SUITE_P(Off, NetworkSwitch,
                         ::testing::Values(SwitchCase{true, 1, 1, "1 - Normal"},
                                           SwitchCase{true, 2, 2, "2 - Logged (\\bootlog.txt)"},
                                           SwitchCase{true, 3, 3, "3 - Safe mode"},
                                           SwitchCase{true, 4, 4, "4 - Step-by-step confirmation"},
                                           SwitchCase{true, 5, 4, "4 - Step-by-step confirmation"},
                                           SwitchCase{true, 6, 5, "5 - Command prompt only"},
                                           SwitchCase{true, 7, 6, "6 - Safe mode command prompt only"},
                                           SwitchCase{true, 8, 7, "7 - Previous version of MS-DOS"}));

TEST(NetworkSwitch, OnAndOffAgainComesBackToTheSameEntry) {
    Started s(MsdosSysWith({{"Network", "0"}}));
    auto& w = s.w();
    // Index 3 counts from 0 and gives number 4. Switching on moves it to 5, and switching off has
    // to bring it back to 4.
    ASSERT_TRUE(w.cmbBootMenuOption.UserSelect(3));
    EXPECT_EQ("4", w.lblBootMenuDefault.Caption());
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(3)) << kAdvancedTabReason;
    ASSERT_TRUE(w.chkNetwork.UserClick());
    EXPECT_EQ("5 - Step-by-step confirmation", w.cmbBootMenuOption.Text());
    ASSERT_TRUE(w.chkNetwork.UserClick());
    EXPECT_EQ("4 - Step-by-step confirmation", w.cmbBootMenuOption.Text());
    EXPECT_EQ("4", w.lblBootMenuDefault.Caption());
}

TEST(NetworkSwitch, AGreyedBoxTickedByTheUserCountsAsSwitchingOn) {
    // A stored Network value of 2 shows as a greyed box. Its click leads to 1, so the number moves
    // from 4 to 5 just as it does from a clear box.
    Started s(MsdosSysWith({{"Network", "2"}, {"BootMenuDefault", "4"}}));
    auto& w = s.w();
    EXPECT_EQ(7, w.cmbBootMenuOption.ListCount()) << "greyed is without network support";
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(3)) << kAdvancedTabReason;
    ASSERT_TRUE(w.chkNetwork.UserClick());
    EXPECT_EQ(1, w.chkNetwork.Value());
    EXPECT_EQ("5", w.lblBootMenuDefault.Caption());
}

TEST(NetworkSwitch, AProgramAssignmentDoesNotMoveTheNumber) {
    Started s(MsdosSysWith({{"Network", "0"}, {"BootMenuDefault", "5"}}));
    auto& w = s.w();
    w.cmdApply.SetEnabled(false);
    // SetValue stands for an assignment by the program. It still enables Apply, but the number
    // stays at 5 and the list at 7 entries; shifting here would alter a number that has just been
    // loaded.
    ASSERT_TRUE(w.chkNetwork.SetValue(1));
    EXPECT_EQ("5", w.lblBootMenuDefault.Caption());
    EXPECT_EQ(7, w.cmbBootMenuOption.ListCount()) << "the loader refills the list itself";
    EXPECT_TRUE(w.cmdApply.Enabled());
}

TEST(BootMenuList, ALoadShowsTheStoredNumberInTheListOfTheStoredNetworkSetting) {
    struct Case {
        const char* network;
        const char* number;
        int count;
        const char* entry;
    };
    // The same number can name different entries depending on Network, so every case gives both
    // values and expects the number back unchanged.
    for (const Case& c :
         {Case{"1", "5", 8, "5 - Step-by-step confirmation"}, Case{"0", "6", 7, "6 - Safe mode command prompt only"},
          Case{"1", "4", 8, "4 - Safe mode with network support"}}) {
        SCOPED_TRACE(std::string(c.network) + "/" + c.number);
        Started s(MsdosSysWith({{"Network", c.network}, {"BootMenuDefault", c.number}}));
        EXPECT_EQ(c.count, s.w().cmbBootMenuOption.ListCount());
        EXPECT_EQ(c.entry, s.w().cmbBootMenuOption.Text());
        EXPECT_EQ(c.number, s.w().lblBootMenuDefault.Caption());
    }
}

TEST(BootMenuList, ChoosingAnEntrySetsTheNumberAndEnablesApply) {
    Started s(MsdosSysWith({}));
    auto& w = s.w();
    EXPECT_FALSE(w.cmdApply.Enabled());
    ASSERT_TRUE(w.cmbBootMenuOption.UserSelect(2));
    EXPECT_EQ("3", w.lblBootMenuDefault.Caption());
    EXPECT_TRUE(w.cmdApply.Enabled());
}

// A number that names no entry: nothing is chosen, the number stays, the
// window works and the writer keeps the number.
TEST(BootMenuList, ANumberThatNamesNoEntryShowsNoneAndIsWrittenUnchanged) {
    // Network is off, so the list ends at 7 and 8 is the first number past it. "4.5x" begins like
    // a valid number but must not select entry 4.
    for (const char* number : {"8", "9", "12", "abc", "4.5x"}) {
        SCOPED_TRACE(number);
        Started s(MsdosSysWith({{"Network", "0"}, {"BootMenuDefault", number}}));
        auto& w = s.w();
        EXPECT_EQ(-1, w.cmbBootMenuOption.ListIndex());
        EXPECT_EQ("", w.cmbBootMenuOption.Text());
        EXPECT_EQ(number, w.lblBootMenuDefault.Caption());
        // Changes an unrelated option, which makes Apply available and forces a write while the
        // number itself is left untouched.
        ASSERT_TRUE(w.chkBootSafe.UserClick());
        ASSERT_TRUE(w.cmdApply.UserClick());
        const auto sys = s.run.FileBytes("C:\\MSDOS.SYS");
        ASSERT_TRUE(sys);
        // The line breaks on both sides make the match cover the whole line, so a shortened or
        // extended number would not be found.
        EXPECT_NE(std::string::npos, sys->find("\r\nBootMenuDefault=" + std::string(number) + "\r\n"));
        ASSERT_TRUE(w.tabTarvik.UserSelectTab(3));
        // The Network box has to keep working when no entry is chosen: the list still grows to 8.
        ASSERT_TRUE(w.chkNetwork.UserClick());
        EXPECT_EQ(8, w.cmbBootMenuOption.ListCount());
    }
}

}  // namespace
}  // namespace programtest
