// What MSDOS.SYS says, read as values: every key of the table, a missing one
// as its default, in the slots the table gives them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestDrive.h"
#include "msdossys/MsdosSysValues.h"

namespace {

using msdossys::MsdosSysValues;
using msdossystest::TestDrive;

// The three path keys are not listed, because they have no default other than an empty text.
const std::pair<const char*, const char*> kDefaults[] = {
    {"BootDelay", "2"},      {"BootWarn", "1"},     {"BootSafe", "0"},        {"BootWin", "1"},
    {"BootGUI", "1"},        {"DoubleBuffer", "0"}, {"BootKeys", "1"},        {"DBLSpace", "1"},
    {"BootMenu", "0"},       {"DRVSpace", "1"},     {"BootMenuDefault", "1"}, {"LoadTop", "1"},
    {"BootMenuDelay", "30"}, {"Logo", "1"},         {"BootMulti", "0"},       {"Network", "0"},
};

TEST(MsdosSysValues, AMissingKeySectionOrFileReadsItsDefault) {
    // Each file stops the search at a different point: no file, an empty file, no [Options]
    // section, and a section without the wanted keys.
    const char* files[] = {nullptr, "", "[Paths]\r\nWinDir=C:\\WINDOWS\r\n", "[Options]\r\nUnknown=1\r\n"};
    for (const char* file : files) {
        SCOPED_TRACE(file == nullptr ? "no MSDOS.SYS" : file);
        // A new drive for each round, so the first round really has no MSDOS.SYS and no later one
        // sees an earlier file.
        TestDrive drive;
        if (file != nullptr) drive.Put("MSDOS.SYS", file);
        const MsdosSysValues values = msdossys::ReadMsdosSysValues(drive.Platform(), 'C');
        for (const auto& [key, value] : kDefaults) EXPECT_EQ(value, values[key]) << key;
        // Only the third file sets WinDir; in the other rounds it must read as empty.
        EXPECT_EQ(file != nullptr && std::string(file).find("WinDir") != std::string::npos ? "C:\\WINDOWS" : "",
                  values["WinDir"]);
        EXPECT_EQ("", values["WinBootDir"]);
        EXPECT_EQ("", values["HostWinBootDrv"]);
    }
}

TEST(MsdosSysValues, EveryKeyIsReadIntoItsOwnSlotWhateverTheCaseOfTheFile) {
    std::string file = "[options]\r\n";
    // Each key gets its own name and "!" as its value, for example BootMenu=BootMenu!, so a value
    // read into another key's slot is noticed. None of these equals a default.
    for (const auto& [key, value] : kDefaults) file += std::string(key) + "=" + key + "!\r\n";
    file += "[PATHS]\r\nwindir=A\r\nWinBootDir=B\r\nHOSTWINBOOTDRV=D\r\n";
    TestDrive drive;
    drive.Put("MSDOS.SYS", file);
    const MsdosSysValues values = msdossys::ReadMsdosSysValues(drive.Platform(), 'C');
    for (const auto& [key, value] : kDefaults) EXPECT_EQ(std::string(key) + "!", values[key]);
    EXPECT_EQ("A", values["WinDir"]);
    EXPECT_EQ("B", values["WinBootDir"]);
    EXPECT_EQ("D", values["HostWinBootDrv"]);
}

TEST(MsdosSysValues, KnowOnlyTheKeysOfTheTable) {
    MsdosSysValues values{{"BootMenu", "1"}, {"WinDir", "C:\\WINDOWS"}};
    EXPECT_EQ("1", values["BootMenu"]);
    EXPECT_EQ("C:\\WINDOWS", values["WinDir"]);
    EXPECT_EQ("", values["Logo"]);
    // Case is ignored in the file but not here: "bootmenu" is refused although "BootMenu" is a
    // key. A misspelt key in the program therefore throws and does not pass for an empty value.
    for (const char* other : {"BootFailSafe", "bootmenu", ""}) EXPECT_THROW(values[other], std::out_of_range) << other;
}

}  // namespace
