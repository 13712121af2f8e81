// DOS attributes on Linux files: user.DOSATTRIB, the permission bits, FAT.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdlib>

#include "platform/base/Attributes.h"
#include "support/TempDrive.h"

namespace {

namespace fs = std::filesystem;
using platform::attributes::ParseDosAttrib;

std::optional<std::string> Xattr(const fs::path& file) {
    char value[64];
    const ssize_t length = getxattr(file.c_str(), "user.DOSATTRIB", value, sizeof value);
    if (length < 0) return std::nullopt;
    return std::string(value, static_cast<std::size_t>(length));
}

mode_t Mode(const fs::path& file) {
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

class Attributes : public ::testing::Test {
protected:
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};
    platform::DosFiles& files = platform.Files();
    fs::path file = temp.Path("MSDOS.SYS");

    void SetUp() override { temp.WriteFile("MSDOS.SYS", "[Options]\r\n"); }
};

TEST_F(Attributes, RoundTripThroughTheAttributeAndThePermissionBits) {
    struct Case {
        win::BYTE bits;
        std::optional<std::string> stored;
    };
    const std::vector<Case> cases = {{0x07, "0x7"}, {0x27, "0x27"}, {0x01, "0x1"}, {0x02, "0x2"},
                                     {0x04, "0x4"}, {0x20, "0x20"}, {0x06, "0x6"}, {0x00, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bits));
        ASSERT_TRUE(files.SetAttributes("C:\\MSDOS.SYS", c.bits));
        EXPECT_EQ(files.GetAttributes("c:\\msdos.sys"), c.bits);
        EXPECT_EQ(Xattr(file), c.stored);
        if (c.bits & win::ATTR_READONLY) EXPECT_EQ(Mode(file) & 0222, 0u);
        else EXPECT_NE(Mode(file) & 0200, 0u);
    }
}

TEST_F(Attributes, OnlyTheFourDosBitsAreKept) {
    ASSERT_TRUE(files.SetAttributes("C:\\MSDOS.SYS", 0xFF));
    EXPECT_EQ(files.GetAttributes("C:\\MSDOS.SYS"), 0x27);
}

TEST_F(Attributes, ThePermissionBitsDecideReadOnly) {
    chmod(file.c_str(), 0444);
    EXPECT_EQ(files.GetAttributes("C:\\MSDOS.SYS"), win::ATTR_READONLY);
    ASSERT_TRUE(files.SetAttributes("C:\\MSDOS.SYS", win::ATTR_HIDDEN));
    EXPECT_EQ(Mode(file), 0644u);
    ASSERT_EQ(setxattr(file.c_str(), "user.DOSATTRIB", "0x7", 3, 0), 0);
    EXPECT_EQ(files.GetAttributes("C:\\MSDOS.SYS"), win::ATTR_HIDDEN | win::ATTR_SYSTEM);
}

TEST_F(Attributes, AFolderReportsItself) {
    fs::create_directory(temp.Path("WINDOWS"));
    EXPECT_EQ(files.GetAttributes("C:\\WINDOWS"), 0x10);
    EXPECT_EQ(files.GetAttributes("C:\\MISSING"), std::nullopt);
}

// Values written by other programs, among them the versioned binary form
// whose text part is empty.
TEST(DosAttrib, ReadsTheTextAndTheBinaryForms) {
    struct Case {
        const char* what;
        std::string value;
        std::optional<win::BYTE> bits;
    };
    const auto binary = [](std::uint16_t version, std::uint32_t first, std::uint32_t second) {
        std::string v("\0\0", 2);  // empty text, its NUL, one byte to align
        v += static_cast<char>(version & 0xFF);
        v += static_cast<char>(version >> 8);
        v += static_cast<char>(version & 0xFF);
        v += static_cast<char>(version >> 8);
        v += std::string("\0\0", 2);  // to four bytes
        for (const std::uint32_t field : {first, second, 0u, 0u})
            for (int i = 0; i < 4; ++i) v += static_cast<char>((field >> (8 * i)) & 0xFF);
        return v;
    };
    const std::vector<Case> cases = {
        {"text", "0x27", 0x27},
        {"text in capitals", "0X6", 0x06},
        {"text with its NUL", std::string("0x20\0", 5), 0x20},
        {"text before binary", std::string("0x21\0\0\x03\0\x03\0", 10), 0x21},
        {"version 5", binary(5, 0x11, 0x26), 0x26},
        {"version 4", binary(4, 0x01, 0x07), 0x07},
        {"version 3 without its attribute", binary(3, 0x10, 0x07), std::nullopt},
        {"version 2", binary(2, 0x00, 0x02), 0x02},
        {"version 1", binary(1, 0x22, 0x99), 0x22},
        {"version 0xFFFF", binary(0xFFFF, 0x04, 0), 0x04},
        {"unknown version", binary(9, 0x01, 0x07), std::nullopt},
        {"cut short", binary(5, 0x11, 0x26).substr(0, 10), std::nullopt},
        {"not hex", "0xZZ", std::nullopt},
        {"no 0x", "27", std::nullopt},
        {"empty", "", std::nullopt},
        {"only a NUL", std::string("\0", 1), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseDosAttrib(c.value), c.bits);
    }
}

TEST_F(Attributes, AValueThatMakesNoSenseFallsBackToThePermissionBits) {
    const std::string junk("\xff\xfe\x01", 3);
    ASSERT_EQ(setxattr(file.c_str(), "user.DOSATTRIB", junk.data(), junk.size(), 0), 0);
    EXPECT_EQ(files.GetAttributes("C:\\MSDOS.SYS"), 0);
    chmod(file.c_str(), 0444);
    EXPECT_EQ(files.GetAttributes("C:\\MSDOS.SYS"), win::ATTR_READONLY);
}

// Runs where TARVIK_FAT_FOLDER names a writable folder on a FAT mount.
TEST(FatAttributes, GoThroughTheFatAttributeByte) {
    const char* folder = std::getenv("TARVIK_FAT_FOLDER");
    if (folder == nullptr) GTEST_SKIP() << "set TARVIK_FAT_FOLDER to a folder on a FAT mount";
    platform::PlatformConfig config;
    config.drives.Map('A', folder, win::DRIVE_REMOVABLE);
    platform::Platform platform(std::move(config));
    auto& files = platform.Files();
    ASSERT_TRUE(files.WriteAll("A:\\TARVIKT.TMP", "x"));
    EXPECT_TRUE(files.SetAttributes("A:\\TARVIKT.TMP", 0x07));
    EXPECT_EQ(files.GetAttributes("A:\\TARVIKT.TMP"), 0x07);
    EXPECT_FALSE(files.Delete("A:\\TARVIKT.TMP"));
    EXPECT_TRUE(files.SetAttributes("A:\\TARVIKT.TMP", 0));
    EXPECT_TRUE(files.Delete("A:\\TARVIKT.TMP"));
}

// A name that is a link is never followed: the file behind it keeps its
// mode and gets no attribute, whatever is asked.
TEST_F(Attributes, ALinkAtTheNameLeavesItsFileAlone) {
    const fs::path outside = temp.Root() / "outside.txt";
    temp.WriteFile(outside, "outside\r\n");
    ASSERT_EQ(0, ::chmod(outside.c_str(), 0640));
    const fs::path link = temp.Path("MSDOS.$$$");
    fs::create_symlink(outside, link);
    for (win::BYTE bits : {win::BYTE{0}, win::BYTE{0x07}, win::BYTE{0x01}}) {
        SCOPED_TRACE(static_cast<int>(bits));
        EXPECT_FALSE(platform::attributes::Set(link, bits));
        EXPECT_EQ(0640u, Mode(outside));
        EXPECT_EQ(std::nullopt, Xattr(outside));
    }
}

}  // namespace

namespace {

// Runs where TARVIK_NOXATTR_FOLDER names a folder on a file system without
// user extended attributes (ramfs, for one): only read-only is kept there.
TEST(NoXattrAttributes, KeepOnlyReadOnly) {
    const char* folder = std::getenv("TARVIK_NOXATTR_FOLDER");
    if (folder == nullptr) GTEST_SKIP() << "set TARVIK_NOXATTR_FOLDER to a folder without user xattrs";
    platform::PlatformConfig config;
    config.drives.Map('R', folder, win::DRIVE_RAMDISK);
    platform::Platform platform(std::move(config));
    auto& files = platform.Files();
    ASSERT_TRUE(files.WriteAll("R:\\TARVIKT.TMP", "x"));
    EXPECT_TRUE(files.SetAttributes("R:\\TARVIKT.TMP", 0x07));
    EXPECT_EQ(files.GetAttributes("R:\\TARVIKT.TMP"), win::ATTR_READONLY);
    EXPECT_FALSE(files.Delete("R:\\TARVIKT.TMP"));
    EXPECT_TRUE(files.SetAttributes("R:\\TARVIKT.TMP", 0));
    EXPECT_EQ(files.GetAttributes("R:\\TARVIKT.TMP"), 0);
    EXPECT_TRUE(files.WriteAllAtomically("R:\\TARVIKT.TMP", "y"));
    EXPECT_TRUE(files.Delete("R:\\TARVIKT.TMP"));
}

}  // namespace
