// A boot drive whose MSDOS.SYS is missing or cannot be read: the user is
// told at start, and Apply and OK write nothing while it stays so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "support/ProgramRun.h"
#include "support/OrdinaryUser.h"

namespace programtest {
namespace {

namespace fs = std::filesystem;

// Each value is one state MakeUnusable can put the drive's MSDOS.SYS into. Apart from Missing,
// something of that name is there but must not be read as settings.
enum class Spoil { Missing, Folder, NoReadPermission, LinkOutOfTheDrive, Fifo };

struct UnusableCase {
    const char* name;
    Spoil spoil;
    const char* reason;  // the system's; null for a missing file
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

const UnusableCase kUnusable[] = {
    {"Missing", Spoil::Missing, nullptr},
    {"Folder", Spoil::Folder, "Is a directory"},
    {"NoReadPermission", Spoil::NoReadPermission, "Permission denied"},
    {"LinkOutOfTheDrive", Spoil::LinkOutOfTheDrive, "A link that leads to no file on the drive"},
    {"Fifo", Spoil::Fifo, "Not a regular file"},
};

// The path on the host, which the messages show in brackets after the DOS path.
fs::path MsdosSysIn(const ProgramRun& run) { return run.DriveFolder('C') / "MSDOS.SYS"; }

// Root reads every file, so that case is left to the ordinary user's run.
bool CanSpoil(Spoil spoil) { return spoil != Spoil::NoReadPermission || testsupport::RunsAsOrdinaryUser(); }

// Replaces the drive's MSDOS.SYS with the wanted state. The old entry goes first, because a
// folder, link or fifo cannot be created where a file of that name exists.
void MakeUnusable(ProgramRun& run, Spoil spoil) {
    const fs::path sys = MsdosSysIn(run);
    fs::remove_all(sys);
    switch (spoil) {
    case Spoil::Missing: break;
    case Spoil::Folder: fs::create_directory(sys); break;
    case Spoil::NoReadPermission:
        // The file holds 7 while the default is 2, so a delay of 2 in the window shows that this
        // content was not used. The rights are taken away last, once the file has been written.
        run.PutMsdosSys(MsdosSysWith({{"BootDelay", "7"}}));
        fs::permissions(sys, fs::perms::none);
        break;
    case Spoil::LinkOutOfTheDrive: {
        // The target lies beside the drive's folder and is an existing, readable file. What makes
        // the link unusable is that it leads off the drive, not that it dangles.
        const fs::path outside = run.DriveFolder('C').parent_path() / "outside.sys";
        std::ofstream(outside, std::ios::binary) << MsdosSysWith({{"BootDelay", "7"}});
        fs::create_symlink(outside, sys);
        break;
    }
    // Opening a fifo for reading normally blocks until a writer comes, so a program that simply
    // opened it would hang here instead of reporting it.
    case Spoil::Fifo: ASSERT_EQ(0, ::mkfifo(sys.c_str(), 0644)); break;
    }
}

// Directory iteration has no fixed order, so the names are sorted to let two listings be compared
// with ==.
std::vector<std::string> RootListing(const ProgramRun& run) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.DriveFolder('C'))) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class UnusableMsdosSysAtStart : public ::testing::TestWithParam<UnusableCase> {};

// The start goes on after the message: the window is visible with default values, and Apply stays
// disabled because the user has changed nothing.
TEST_P(UnusableMsdosSysAtStart, IsToldOnceAndTheDefaultsAreShown) {
    const UnusableCase& c = GetParam();
    if (!CanSpoil(c.spoil)) GTEST_SKIP() << "root reads every file; the ordinary user's run checks this";
    ProgramRun run;
    run.StoreNotFirstRun();
    MakeUnusable(run, c.spoil);
    ASSERT_TRUE(run.Start());
    auto& w = run.Window();
    ASSERT_EQ(1u, run.Display().Boxes().size());
    const auto& box = run.Display().Boxes()[0];
    EXPECT_EQ(tk::vbCritical, box.code);
    EXPECT_EQ("Configuration Error", box.title);
    if (c.reason == nullptr) {
        EXPECT_EQ("The MSDOS.SYS configuration file was\r\nnot found on Drive C:\r\n\r\nPlease select the Boot Drive.",
                  box.text);
    } else {
        // The expected reason is the one from the case table, so a folder, a fifo and a link off
        // the drive must each be told apart in the text.
        EXPECT_EQ("The MSDOS.SYS configuration file could not be read:\r\nC:\\MSDOS.SYS (" + MsdosSysIn(run).string() +
                      "): " + c.reason + "\r\n\r\nPlease select the Boot Drive.",
                  box.text);
    }
    EXPECT_EQ("2", w.txtBootDelay.Text()) << "the defaults";
    EXPECT_EQ("", run.Program().WinDir());
    EXPECT_TRUE(w.IsVisible());
    EXPECT_FALSE(w.cmdApply.Enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableMsdosSysAtStart, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

// Spoilt before the start or after it: what counts is the moment of Apply.
class UnusableMsdosSysAtApply : public ::testing::TestWithParam<std::tuple<UnusableCase, bool>> {};

// One run goes through three attempts: Apply refused, OK refused, then OK accepted once the file
// is back. The tick made at the beginning stays pending throughout, and it is what the last OK
// writes.
TEST_P(UnusableMsdosSysAtApply, ApplyAndOKRefuseAndTheProgramGoesOn) {
    const auto& [c, beforeStart] = GetParam();
    if (!CanSpoil(c.spoil)) GTEST_SKIP() << "root reads every file; the ordinary user's run checks this";
    ProgramRun run;
    run.StoreNotFirstRun();
    run.PutMsdosSys(TypicalMsdosSys());
    if (beforeStart) MakeUnusable(run, c.spoil);
    ASSERT_TRUE(run.Start());
    if (!beforeStart) MakeUnusable(run, c.spoil);
    // A start with a spoilt file has already shown its own message. Clearing it makes the counts
    // below begin at Apply in both variants.
    run.Display().ClearBoxes();
    auto& w = run.Window();
    ASSERT_TRUE(w.chkBootSafe.UserClick());
    // Taken after the spoiling and before Apply, so an MSDOS.OLD or a working file left by a
    // refused write would show up as a difference.
    const auto listing = RootListing(run);

    const std::string expected =
        (c.reason == nullptr ? "There is no MSDOS.SYS on Drive C: to change:\r\nC:\\MSDOS.SYS (" +
                                   MsdosSysIn(run).string() + ") was not found."
                             : "The MSDOS.SYS on Drive C: cannot be changed:\r\nC:\\MSDOS.SYS (" +
                                   MsdosSysIn(run).string() + ") could not be read: " + c.reason + ".") +
        "\r\n\r\nNothing was written.";
    ASSERT_TRUE(w.cmdApply.UserClick());
    ASSERT_EQ(1u, run.Display().Boxes().size());
    EXPECT_EQ(expected, run.Display().Boxes()[0].text);
    EXPECT_EQ(tk::vbCritical, run.Display().Boxes()[0].code);
    EXPECT_EQ("Configuration Error", run.Display().Boxes()[0].title);
    EXPECT_TRUE(w.cmdApply.Enabled());
    EXPECT_TRUE(run.Program().SettingsChanged());
    EXPECT_EQ(listing, RootListing(run));

    // Restart is chosen so that a refused OK has something to hold back: neither the end of the
    // program nor an exit request may follow.
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(6));
    ASSERT_TRUE(w.optRestartComputer.UserClick());
    ASSERT_TRUE(w.cmdOK.UserClick());
    ASSERT_EQ(2u, run.Display().Boxes().size());
    EXPECT_EQ(expected, run.Display().Boxes()[1].text);
    EXPECT_FALSE(run.Ended());
    EXPECT_TRUE(run.ExitRequests().empty());
    EXPECT_EQ(listing, RootListing(run));

    // With MSDOS.SYS back, the same OK writes and ends.
    fs::remove_all(MsdosSysIn(run));
    run.PutMsdosSys(TypicalMsdosSys());
    ASSERT_TRUE(w.cmdOK.UserClick());
    EXPECT_EQ(2u, run.Display().Boxes().size());
    EXPECT_TRUE(run.Ended());
    // The backup equals the file just put back, so the write started from what was on the drive at
    // that moment.
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.OLD"));
    EXPECT_EQ(std::vector<unsigned>{6}, run.ExitRequests());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableMsdosSysAtApply,
                         ::testing::Combine(::testing::ValuesIn(kUnusable), ::testing::Bool()), [](const auto& info) {
                             // The second part of the tuple gives the suffix, for example
                             // MissingBeforeStart and MissingAfterStart; the names have to be
                             // unique within the suite.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "BeforeStart" : "AfterStart");
                         });

}  // namespace
}  // namespace programtest
