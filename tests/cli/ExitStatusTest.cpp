// The exit statuses: 0 done, 1 refused by the program, 2 a bad command line,
// 4 a file named that cannot be used.
#include "CliRun.h"

namespace clitest {
namespace {

// Runs the command line tool with good and bad arguments and pins the exit status together with
// words from standard error. Each row of the table goes through one parameterised test, which
// first puts the sample MSDOS.SYS on the drive, then runs the row's words, and at the end compares
// the file with the sample. The tests after the table cover runs given no drive at all, and a
// registry file with foreign contents that has to survive the run.
struct StatusCase {
    const char* name;
    std::vector<std::string> words;  // after --drive C=... --registry ...
    int status;
    // Searched for inside the output, not compared as a whole, so a row holds just the words that
    // matter.
    const char* said;  // on standard error
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside StatusCase;
// without it a failing case is printed as raw bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class ExitStatus : public CliTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ExitStatus, TellsWhatBecameOfTheCommand) {
    const StatusCase& c = GetParam();
    PutMsdosSys(SampleMsdosSys());
    const CliOutcome outcome = Cli(c.words);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
    // Holds for the failing rows too: a refused set such as Foo=1 must stop before the file is
    // touched.
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
}

// Q and Z differ: Q has no mapping, so the command line is bad and gives 2. Z leads to the host's
// root, as /MSDOS.SYS in the message shows, so the same show gets as far as the missing file and
// gives 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitStatus,
    ::testing::Values(StatusCase{"Show", {"show"}, 0, ""},
                      StatusCase{"NoSubcommand", {}, 2, "A subcommand is required"},
                      StatusCase{"UnknownSubcommand", {"list"}, 2, "tarvik95-cli: there is no subcommand list\n"},
                      StatusCase{"UnknownOption", {"show", "--colour"}, 2, "--colour"},
                      StatusCase{"SetWithoutAssignments", {"set"}, 2, "assignments is required"},
                      StatusCase{
                          "AssignmentWithoutValue", {"set", "BootMenu"}, 2, "KEY=VALUE is expected, not BootMenu"},
                      StatusCase{"BadBootDriveLetter", {"--boot-drive", "CD", "show"}, 2, "a drive letter is expected"},
                      StatusCase{"BootDriveNotMapped", {"--boot-drive", "Q", "show"}, 2, "the drive Q: is not mapped"},
                      StatusCase{"DriveGivenTwice", {"--drive", "c=/tmp", "show"}, 2, "the drive C: is given twice"},
                      StatusCase{"UnknownKey", {"set", "Foo=1"}, 1, "the window has no option Foo"},
                      StatusCase{"RestoreWithoutBackupOrMsdosSys",
                                 {"--boot-drive", "Z", "restore"},
                                 1,
                                 "The orignal copy of MSDOS.SYS was not found."},
                      StatusCase{"BootDriveWithoutMsdosSys",
                                 {"--boot-drive", "Z", "show"},
                                 4,
                                 "Z:\\MSDOS.SYS (/MSDOS.SYS) does not exist"}));

using ExitStatusTest = CliTest;

TEST_F(ExitStatusTest, HelpAndVersionNeedNoDrive) {
    const CliOutcome help = CliAlone({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tarvik95-cli [OPTIONS] SUBCOMMAND"), std::string::npos) << help.out;
    const CliOutcome setHelp = CliAlone({"set", "--help"});
    EXPECT_EQ(setHelp.status, 0);
    EXPECT_NE(setHelp.out.find("--dry-run"), std::string::npos) << setHelp.out;
    const CliOutcome version = CliAlone({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tarvik95-cli (Tarvik 95) 2.0.1\n");
}

TEST_F(ExitStatusTest, WithoutADriveNothingRuns) {
    const CliOutcome show = CliAlone({"show"});
    EXPECT_EQ(show.status, 2);
    EXPECT_EQ(show.err, "tarvik95-cli: no drive is given; map the boot drive with --drive C=PATH\n");
}

TEST_F(ExitStatusTest, ARegistryFileOfAnotherKindIsRefusedAndKept) {
    const std::string junk(4096, 'x');
    temp.WriteFile(temp.RegistryFile(), junk);
    // With a good MSDOS.SYS in place, status 4 can come only from the registry file; the path in
    // the message confirms it.
    PutMsdosSys(SampleMsdosSys());
    const CliOutcome show = Cli({"show"});
    EXPECT_EQ(show.status, 4);
    EXPECT_NE(show.err.find(temp.RegistryFile().string()), std::string::npos) << show.err;
    EXPECT_EQ(temp.ReadFile(temp.RegistryFile()), junk);
}

}  // namespace
}  // namespace clitest
