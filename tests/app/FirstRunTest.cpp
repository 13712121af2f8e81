// The first-run step of the start-up and the recording that it is over.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/ProgramRun.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace programtest {
namespace {

// A null `stored` leaves the registry value out altogether, while "" stores an empty text. They
// are two different states, and both have to bring the wizard.
struct DecisionCase {
    const char* name;
    const char* stored;  // null: missing
    std::vector<std::string> arguments;
    bool wizard;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside DecisionCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

class FirstRunDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(FirstRunDecision, ShowsTheWizardOnlyOnAFirstRunOrWhenForced) {
    const DecisionCase& c = GetParam();
    ProgramRun run(ProgramRun::Setup{{}, c.arguments});
    if (c.stored) run.Store("First Run", c.stored);
    run.PutMsdosSys(TypicalMsdosSys());
    // Only the modal handler sets this. If the wizard does not come up, it stays false, which is
    // how the cases without a wizard are measured.
    bool shown = false;
    run.Display().OnModal("frmWelcome", [&](tk::Form& f) {
        shown = true;
        // The test picks no drive itself. OK can be clicked because the wizard's load has already
        // proposed the drive where MSDOS.SYS was put.
        static_cast<windows::frmWelcome&>(f).cmdOK.UserClick();
    });
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(c.wizard, shown);
    EXPECT_TRUE(run.Program().StartupConfirmed());
    EXPECT_EQ("No", run.Stored("First Run")) << "every start that gets this far records it";
    // The backup belongs to the wizard, so a start that skips it must leave none. "StoredNo"
    // expects false on both sides, "StoredYes" true on both.
    EXPECT_EQ(c.wizard, run.BackupBytes().has_value());
}

// Of the stored texts only the exact "Yes" and the empty one ask for the wizard, so "yes" counts
// as not first. /OJ overrides a stored "No", but only in capitals and as the whole command line:
// {"/OJ", "x"} does not force.
const DecisionCase kDecisions[] = {
    {"StoredNo", "No", {}, false},
    {"StoredLowerCaseNo", "no", {}, false},
    {"StoredOtherText", "Maybe", {}, false},
    {"StoredLowerCaseYes", "yes", {}, false},
    {"StoredYes", "Yes", {}, true},
    {"StoredEmpty", "", {}, true},
    {"Missing", nullptr, {}, true},
    {"ForcedBySlashOJ", "No", {"/OJ"}, true},
    {"LowerCaseSwitchDoesNotForce", "No", {"/oj"}, false},
    {"SwitchFollowedByMoreDoesNotForce", "No", {"/OJ", "x"}, false},
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FirstRunDecision, ::testing::ValuesIn(kDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

// Once it is recorded, a start writes nothing to the registry (a write would
// be a flushed transaction before the window shows).
TEST(FirstRun, ALaterStartLeavesTheRegistryAsItWas) {
    ProgramRun run;
    // Both values are stored before the first snapshot, so that these writes are not counted as
    // the start's own.
    run.StoreNotFirstRun();
    run.Store("Boot Drive", "C");
    run.PutMsdosSys(TypicalMsdosSys());
    // SQLite may put a write in the -wal or -journal file and leave the main file alone, so all
    // three are read. A missing file reads as empty. The "|" after each keeps bytes that move
    // between files from comparing equal: "ab" and "" give "ab||", "a" and "b" give "a|b|".
    const auto bytes = [&] {
        std::string all;
        for (const char* suffix : {"", "-wal", "-journal"}) {
            std::ifstream in(run.RegistryFile().string() + suffix, std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {}) + "|";
        }
        return all;
    };
    const std::string before = bytes();
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(before, bytes());
    EXPECT_EQ("No", run.Stored("First Run"));
}

// The road of a new user: an empty registry and a drive C holding MSDOS.SYS;
// the wizard proposes C, OK, the main window; later a change is applied and
// "Restore Original Configuration" brings back the first file's values.
TEST(FirstRun, TheNewUsersRoadFromTheWizardToARestore) {
    ProgramRun run;
    run.PutMsdosSys(TypicalMsdosSys());
    run.Display().OnModal("frmWelcome", [&](tk::Form& f) {
        auto& w = static_cast<windows::frmWelcome&>(f);
        // Only the letter and colon are compared, so any text the list shows after them does not
        // matter.
        EXPECT_EQ("c:", w.drvBootDrive.Drive().substr(0, 2));
        EXPECT_TRUE(w.cmdOK.Enabled());
        EXPECT_TRUE(w.cmdOK.UserClick());
    });
    ASSERT_TRUE(run.Start());
    auto& w = run.Window();
    EXPECT_TRUE(w.IsVisible());
    EXPECT_FALSE(w.cmdApply.Enabled());
    EXPECT_EQ(1, w.chkBootMenu.Value());

    ASSERT_TRUE(w.chkBootMenu.UserClick());
    ASSERT_TRUE(w.cmdApply.UserClick());
    // This shows that Apply really changed the file. Otherwise the comparison after the restore
    // would also pass on a file nobody had touched.
    ASSERT_NE(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));

    ASSERT_TRUE(w.tabTarvik.UserSelectTab(5));
    ASSERT_TRUE(w.cmdRestoreOriginal.UserClick());
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ(1, w.chkBootMenu.Value());
    EXPECT_FALSE(w.cmdApply.Enabled());
    // The count covers the entire run, so the wizard, the start and Apply must all have passed
    // without a message.
    ASSERT_EQ(1u, run.Display().Boxes().size());
    EXPECT_EQ("The original boot configuration has been restored.", run.Display().Boxes()[0].text);
    EXPECT_FALSE(run.Ended());
}

TEST(FirstRun, TheCleanUpAfterTheWizardTakesBootFailSafeOutOfTheChosenDrive) {
    ProgramRun run;
    run.PutMsdosSys(MsdosSysWith({{"BootSafe", "0"}, {"BootFailSafe", "1"}}));
    run.Display().OnModal("frmWelcome", [](tk::Form& f) { static_cast<windows::frmWelcome&>(f).cmdOK.UserClick(); });
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(MsdosSysWith({{"BootSafe", "0"}}), run.FileBytes("C:\\MSDOS.SYS"));
    // BootFailSafe is gone from the drive but still in the backup, so the backup has to be taken
    // before the clean-up. BootSafe stays in both.
    EXPECT_EQ(MsdosSysWith({{"BootSafe", "0"}, {"BootFailSafe", "1"}}), run.BackupBytes())
        << "the backup is the file found";
}

}  // namespace
}  // namespace programtest
