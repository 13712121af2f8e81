// show: what the main window shows of the boot drive, as text and as JSON.
#include "CliRun.h"

namespace clitest {
namespace {

const char* const kSampleShown =
    "BootDelay=2\nBootWarn=1\nBootSafe=0\nBootWin=1\nBootGUI=1\nDoubleBuffer=1\nBootKeys=1\nDBLSpace=1\n"
    "BootMenu=0\nDRVSpace=1\nBootMenuDefault=1\nLoadTop=1\nBootMenuDelay=10\nLogo=1\nBootMulti=1\nNetwork=1\n"
    "WinDir=C:\\WINDOWS\nWinBootDir=C:\\WINDOWS\nHostWinBootDrv=C\n";

using ShowTest = CliTest;

TEST_F(ShowTest, TheSampleDriveShowsItsSixteenOptionsAndThreePaths) {
    PutMsdosSys(SampleMsdosSys());
    const CliOutcome shown = Cli({"show"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, kSampleShown);
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(FileBytes("MSDOS.SYS"), SampleMsdosSys());
    EXPECT_FALSE(FileBytes("MSDOS.OLD"));
}

TEST_F(ShowTest, JsonHoldsTheSameValuesEscaped) {
    PutMsdosSys(SampleMsdosSys());
    const CliOutcome shown = Cli({"show", "--json"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out.rfind("{\n  \"drive\": \"C\",\n", 0), 0u) << shown.out;
    EXPECT_NE(shown.out.find("  \"options\": {\n    \"BootDelay\": 2,\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("    \"Network\": 1\n  },\n  \"paths\": {\n    \"WinDir\": \"C:\\\\WINDOWS\",\n"),
              std::string::npos)
        << shown.out;
    const std::string end = ",\n    \"HostWinBootDrv\": \"C\"\n  }\n}\n";
    EXPECT_EQ(shown.out.find(end), shown.out.size() - end.size()) << shown.out;
}

// The window shows the default of a value it cannot show, and says so.
TEST_F(ShowTest, AValueTheWindowCannotShowIsToldAndShownAsItsDefault) {
    PutMsdosSys("[Options]\r\nLogo=maybe\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n");
    const CliOutcome shown = Cli({"show"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("\nLogo=1\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.err.find("\"Logo\" holds \"maybe\" (default \"1\")"), std::string::npos) << shown.err;
}

// The boot drive is the stored one, or the one given for this run only.
TEST_F(ShowTest, TheBootDriveGivenForTheRunIsShownAndNotStored) {
    PutMsdosSys(SampleMsdosSys());
    temp.MakeDrive('D');
    PutMsdosSys("[Options]\r\nBootMenu=1\r\n[Paths]\r\nWinDir=D:\\WIN95\r\n", 'D');
    const CliOutcome shown = CliAlone({"--drive", DriveOption('C'), "--drive", DriveOption('D'), "--registry",
                                       temp.RegistryFile().string(), "show", "--boot-drive", "d"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("\nBootMenu=1\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\nWinDir=D:\\WIN95\n"), std::string::npos) << shown.out;
    const CliOutcome again = Cli({"show"});
    EXPECT_EQ(again.out, kSampleShown) << "the drive of one run is not kept";
}

}  // namespace
}  // namespace clitest
