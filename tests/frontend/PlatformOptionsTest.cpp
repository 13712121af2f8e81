// The platform's set-up that both executables make from their command
// lines: the drive map, the registry file, the program's arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/PlatformOptions.h"
#include "platform/system/Platform.h"
#include "support/Failure.h"
#include "support/TempDrive.h"

namespace frontendtest {
namespace {

using Words = std::vector<std::string>;

TEST(PlatformOptions, TheDrivesAndFilesGoIntoThePlatformsSetUp) {
    testsupport::TempDrive temp;
    const std::string c = temp.DriveFolder().string();
    const std::string d = temp.MakeDrive('D').string();
    platform::PlatformConfig config;
    // For a folder /x the second word reads d=/x:cdrom. The checks below find it under 'D' with
    // the type DRIVE_CDROM, so the letter's case does not count and the suffix is read as the
    // drive's type.
    const frontend::PlatformOptions options{{"C=" + c, "d=" + d + ":cdrom"}, "/tmp/x.db", {"/OJ"}};
    ASSERT_EQ("", testsupport::FailureOf(frontend::ConfigurePlatform(options, config)));
    ASSERT_TRUE(config.drives.Find('C'));
    EXPECT_EQ(config.drives.Find('C')->root, std::filesystem::path(c));
    ASSERT_TRUE(config.drives.Find('D'));
    EXPECT_EQ(config.drives.Find('D')->type, win::DRIVE_CDROM);
    EXPECT_EQ(config.registryFile, "/tmp/x.db");
    EXPECT_EQ(config.arguments, Words{"/OJ"});

    // Options left empty must still give a usable set-up: the registry file and the program folder
    // fall back to the platform's defaults.
    platform::PlatformConfig defaults;
    ASSERT_EQ("", testsupport::FailureOf(frontend::ConfigurePlatform({}, defaults)));
    EXPECT_EQ(defaults.registryFile, platform::DefaultRegistryFile());
    EXPECT_EQ(defaults.programFolder, platform::DefaultProgramFolder());
}

TEST(PlatformOptions, ADriveThatCannotBeMappedStopsTheStart) {
    testsupport::TempDrive temp;
    const std::string c = temp.DriveFolder().string();
    const std::string file = temp.Path("MSDOS.SYS").string();
    // The file has to exist, or its case would end at the missing path and never reach the check
    // of what it is.
    temp.WriteFile(file, "[Options]\r\n");
    struct Case {
        Words drives;
        std::string says;
        std::string notSaid;
    };
    // In the last case D stands between the two Z words, which differ in case and folder: a repeat
    // is caught by its letter alone.
    const std::vector<Case> cases = {
        {{"C=/no/such/folder/anywhere"}, "/no/such/folder/anywhere does not exist", ""},
        {{"C=" + file}, ": the file is neither a folder nor a disk image Tarvik 95 can read", "does not exist"},
        {{"C"}, "--drive C:", ""},
        {{"C=/tmp:floppy"}, "--drive C=/tmp:floppy:", ""},
        {{"C=" + c, "c=/tmp"}, "--drive c=/tmp: the drive C: is given twice", ""},
        {{"Z=/tmp", "D=" + c, "z=" + c}, "the drive Z: is given twice", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.drives));
        // A fresh set-up for each case, so that a drive mapped in one cannot count as given twice
        // in the next.
        platform::PlatformConfig config;
        const std::string error = testsupport::FailureOf(frontend::ConfigurePlatform({k.drives, {}, {}}, config));
        ASSERT_FALSE(error.empty());
        EXPECT_NE(error.find(k.says), std::string::npos) << error;
        // An empty string is found at position 0 of every text, so a case without a forbidden
        // phrase has to skip this check.
        if (!k.notSaid.empty()) {
            EXPECT_EQ(error.find(k.notSaid), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace frontendtest
