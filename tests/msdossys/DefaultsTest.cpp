#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestDrive.h"
#include "msdossys/Defaults.h"
#include "msdossys/MsdosSysValues.h"
#include "support/OrdinaryUser.h"
#include "support/SampleDrive.h"
#include "support/ScriptedDisplay.h"

namespace {

using msdossystest::kSystemAttributes;
using msdossystest::TestDrive;

class MsdosSysDefaults : public ::testing::Test {
protected:
    TestDrive drive;
    testsupport::ScriptedDisplay display;
};

TEST_F(MsdosSysDefaults, EveryKeyReadsBackItsDefaultAndEveryOtherByteStays) {
    // Line feeds alone, and no [Options] section: the section is added at the
    // end, the rest keeps its bytes.
    const std::string before = "[Paths]\nWinDir=D:\\WIN\n;note\n";
    drive.Put("MSDOS.SYS", before, kSystemAttributes);
    ASSERT_TRUE(msdossys::WriteMsdosSysDefaults(drive.Platform(), display, 'C'));
    const std::string after = drive.Bytes("MSDOS.SYS").value_or("");
    EXPECT_EQ(0u, after.find(before));
    const msdossys::MsdosSysValues values = msdossys::ReadMsdosSysValues(drive.Platform(), 'C');
    for (const auto& [key, value] : testsupport::kWindowsDefaults) EXPECT_EQ(value, values[key]) << key;
    EXPECT_EQ("D:\\WIN", values["WinDir"]);
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
    EXPECT_TRUE(display.Boxes().empty());
    EXPECT_EQ((std::set<std::string>{"MSDOS.SYS"}), drive.RootNames()) << "no MSDOS.OLD, no working file";
}

// A drive that cannot be written: WriteIniValue's own box, once, and the file
// as it was. Root may write into a read-only folder, so this runs as an
// ordinary user.
TEST_F(MsdosSysDefaults, AReadOnlyDriveFolderIsToldOnceAndKeepsTheFile) {
    if (!testsupport::RunsAsOrdinaryUser()) GTEST_SKIP() << "root may write into a read-only folder";
    const std::string before = "[Options]\r\nBootGUI=0\r\n";
    drive.Put("MSDOS.SYS", before, kSystemAttributes);
    const std::string folder = drive.Temp().DriveFolder().string();
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));
    const bool written = msdossys::WriteMsdosSysDefaults(drive.Platform(), display, 'C');
    ::chmod(folder.c_str(), 0755);
    EXPECT_FALSE(written);
    ASSERT_EQ(1u, display.Boxes().size());
    EXPECT_EQ("An Error occured whilst updating the C:\\MSDOS.SYS file!", display.Boxes()[0].text);
    EXPECT_EQ("Error!", display.Boxes()[0].title);
    EXPECT_EQ(before, drive.Bytes("MSDOS.SYS"));
    EXPECT_EQ(kSystemAttributes, drive.Attributes("MSDOS.SYS"));
}

}  // namespace
