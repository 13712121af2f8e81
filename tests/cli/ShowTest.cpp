// show: what the main window shows of the boot drive, as text and as JSON.
#include "CliRun.h"
#include "support/DiskImages.h"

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

// An MSDOS.SYS far larger than any real one is refused with its size
// before it is read whole, on a folder drive and on a disk image alike,
// by show and by set, and nothing is written.
TEST_F(ShowTest, AnMsdosSysOverTheReadLimitIsRefusedWithItsSizeOnEveryDrive) {
    const std::string big = "[Options]\r\nLogo=1\r\n" + std::string(17u << 20, ';');
    PutMsdosSys(big);
    testsupport::DiskImage image(testsupport::ImageKind::Fat16Disk);
    image.Put("MSDOS.SYS", big, kSystemAttributes);
    const std::string told =
        ": File too large: " + std::to_string(big.size()) + " bytes, more than the 16 MiB the program reads of a file";
    for (const bool onImage : {false, true}) {
        for (const std::vector<std::string>& words : {std::vector<std::string>{"show"}, {"set", "Logo=0"}}) {
            SCOPED_TRACE((onImage ? "image, " : "folder, ") + words[0]);
            std::vector<std::string> all{"--drive", onImage ? "C=" + image.File().string() : DriveOption(),
                                         "--registry", temp.RegistryFile().string()};
            all.insert(all.end(), words.begin(), words.end());
            const CliOutcome outcome = CliAlone(all);
            EXPECT_EQ(outcome.status, 4);
            EXPECT_EQ(outcome.out, "");
            EXPECT_NE(outcome.err.find(told), std::string::npos) << outcome.err;
        }
    }
    EXPECT_EQ(FileBytes("MSDOS.SYS"), big);
    EXPECT_FALSE(FileBytes("MSDOS.OLD"));
    EXPECT_EQ(image.RootNames(), (std::set<std::string>{"MSDOS.SYS"}));
    EXPECT_EQ(image.Attributes("MSDOS.SYS"), kSystemAttributes);
    EXPECT_EQ(image.Bytes("MSDOS.SYS"), big);
}

}  // namespace
}  // namespace clitest
