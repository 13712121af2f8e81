/*
 * Checks reading and writing single INI values on a test drive, from the bytes in the file to the
 * text handed to the caller. Each test puts a file on the drive, calls ReadIniValue or
 * WriteIniValue with a DOS path, and then looks at the result, the stored bytes or the message
 * boxes. Text is UTF-8 on the caller's side and in the ANSI code page in the file, so conversion
 * is checked in both directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msdossys/IniValue.h"
#include "TestDrive.h"
#include "support/ScriptedDisplay.h"

namespace {

using msdossys::ReadIniValue;
using msdossys::WriteIniValue;
using msdossystest::TestDrive;

class IniValueTest : public ::testing::Test {
protected:
    TestDrive drive;
    testsupport::ScriptedDisplay display;
};

TEST_F(IniValueTest, ReadTakesTheValueOrTheDefault) {
    // WinDir stands in both sections with different values, so a search that ran past the end of
    // its section would return the wrong one. A key that is present but empty gives "", not the
    // default.
    drive.Put("MSDOS.SYS",
              "[Options]\r\nBootGUI=0\r\nEmpty=\r\nWinDir=C:\\Fen\xEAtres\r\n[Paths]\r\nWinDir=C:\\WIN\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Options", "BootGUI", "1", "0"},
        {"options", "bootgui", "1", "0"},
        {"Options", "Empty", "x", ""},
        {"Options", "Logo", "1", "1"},
        {"Missing", "BootGUI", "#", "#"},
        {"Paths", "WinDir", "", "C:\\WIN"},
        {"Options", "WinDir", "", "C:\\Fen\xC3\xAAtres"},  // ANSI in the file, UTF-8 out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(c.expected, ReadIniValue(drive.Platform(), c.section, c.key, c.defaultValue, "C:\\MSDOS.SYS"));
    }
    // A file that does not exist is treated like a missing key and gives the default.
    EXPECT_EQ("2", ReadIniValue(drive.Platform(), "Options", "BootDelay", "2", "C:\\NOFILE.INI"));
}

TEST_F(IniValueTest, ALongValueComesBackCutTo254Characters) {
    // Lengths on both sides of the limit: 253 and 254 come back whole, 255 and 300 lose everything
    // after character 254.
    for (std::size_t length : {253u, 254u, 255u, 300u}) {
        SCOPED_TRACE(length);
        const std::string value(length, 'v');
        drive.Put("LONG.INI", "[Options]\r\nKey=" + value + "\r\n");
        EXPECT_EQ(value.substr(0, 254), ReadIniValue(drive.Platform(), "Options", "Key", "", "C:\\LONG.INI"));
    }
}

TEST_F(IniValueTest, WriteTrimsSpacesAndChangesTheKeyInPlace) {
    drive.Put("MSDOS.SYS", "[Options]\r\n;keep me\r\nBootGUI=0\r\nOther=1\r\n");
    EXPECT_EQ("OK", WriteIniValue(drive.Platform(), display, "Options", "BootGUI", "  1  ", "C:\\MSDOS.SYS"));
    // The file has no Logo key yet, so this write must add one to the section.
    EXPECT_EQ("OK", WriteIniValue(drive.Platform(), display, "Options", "Logo", " 0", "C:\\MSDOS.SYS"));
    const std::string text = drive.Bytes("MSDOS.SYS").value_or("");
    // The line break in the searched text proves that the trailing spaces are gone from the file
    // too.
    EXPECT_NE(std::string::npos, text.find("BootGUI=1\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Logo=0\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find(";keep me\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Other=1\r\n")) << text;
    EXPECT_EQ("1", ReadIniValue(drive.Platform(), "Options", "BootGUI", "", "C:\\MSDOS.SYS"));
    EXPECT_TRUE(display.Boxes().empty());
}

TEST_F(IniValueTest, WriteWritesUtf8ValuesInTheAnsiCodePage) {
    drive.Put("TEST.INI", "[Paths]\r\n");
    EXPECT_EQ("OK", WriteIniValue(drive.Platform(), display, "Paths", "WinDir", "C:\\Fen\xC3\xAAtres", "C:\\TEST.INI"));
    EXPECT_NE(std::string::npos, drive.Bytes("TEST.INI").value_or("").find("WinDir=C:\\Fen\xEAtres\r\n"));
}

TEST_F(IniValueTest, AFailedWriteIsToldAndReturnsError) {
    const std::string before = "[Options]\r\nBootGUI=0\r\n";
    // The read-only attribute is what makes the write fail; the bytes must then stay as they were.
    drive.Put("MSDOS.SYS", before, win::ATTR_READONLY);
    EXPECT_EQ("Error", WriteIniValue(drive.Platform(), display, "Options", "BootGUI", "1", "C:\\MSDOS.SYS"));
    EXPECT_EQ(before, drive.Bytes("MSDOS.SYS"));
    ASSERT_EQ(1u, display.Boxes().size());
    EXPECT_EQ("An Error occured whilst updating the C:\\MSDOS.SYS file!", display.Boxes()[0].text);
    EXPECT_EQ(tk::vbCritical, display.Boxes()[0].code);
    EXPECT_EQ("Error!", display.Boxes()[0].title);
}

TEST_F(IniValueTest, TheErrorNamesTheFileAsPassed) {
    // Lower case on purpose: the message must repeat the path as given, not a normalised
    // Q:\MSDOS.SYS.
    EXPECT_EQ("Error", WriteIniValue(drive.Platform(), display, "Options", "BootGUI", "1", "q:\\msdos.sys"));
    ASSERT_EQ(1u, display.Boxes().size());
    EXPECT_EQ("An Error occured whilst updating the q:\\msdos.sys file!", display.Boxes()[0].text);
}

}  // namespace
