// DOS paths inside a drive's folder: case, upper-case new names, no way out.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TempDrive.h"

namespace {

namespace fs = std::filesystem;

// Members are built in the order declared: the platform takes its config from temp, and files
// refers into the platform. Moving temp below them would hand out the config of an object not yet
// built.
class DosPaths : public ::testing::Test {
protected:
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};
    platform::DosFiles& files = platform.Files();

    std::optional<fs::path> Resolve(std::string_view dosPath) { return files.Resolve(dosPath); }
    // Only the drive folder is made canonical. The relative part may name a file that does not
    // exist yet, and fs::canonical fails on a missing path.
    fs::path In(const fs::path& relative) { return fs::canonical(temp.DriveFolder()) / relative; }
};

TEST_F(DosPaths, NamesMatchWithoutCaseTheExactSpellingFirst) {
    temp.WriteFile("Windows/System/Vmm32.vxd", "x");
    // Two names that differ only in case need a case-sensitive host file system; elsewhere the
    // second write would land in the first file.
    temp.WriteFile("Windows/msdos.sys", "lower");
    temp.WriteFile("Windows/MSDOS.SYS", "upper");
    EXPECT_EQ(Resolve("C:\\WINDOWS\\SYSTEM\\VMM32.VXD"), In("Windows/System/Vmm32.vxd"));
    EXPECT_EQ(Resolve("c:/windows/system/vmm32.vxd"), In("Windows/System/Vmm32.vxd"));
    EXPECT_EQ(Resolve("C:\\Windows\\msdos.sys"), In("Windows/msdos.sys"));
    EXPECT_EQ(Resolve("C:\\Windows\\MSDOS.SYS"), In("Windows/MSDOS.SYS"));
    // The root resolves to the folder itself, with or without the backslash after the colon.
    EXPECT_EQ(Resolve("C:\\"), fs::canonical(temp.DriveFolder()));
    EXPECT_EQ(Resolve("C:"), fs::canonical(temp.DriveFolder()));
}

TEST_F(DosPaths, AMissingLastPartIsMadeInUpperCase) {
    // This file is here for its folder: only the last part of a path may be missing.
    temp.WriteFile("Windows/x", "");
    // The two parts follow different rules: "windows" exists and takes the spelling on disk,
    // "Windows", while "Msdos.Old" is missing and becomes "MSDOS.OLD".
    EXPECT_EQ(Resolve("C:\\windows\\Msdos.Old"), In("Windows/MSDOS.OLD"));
    EXPECT_TRUE(files.WriteAll("C:\\windows\\Msdos.Old", "new"));
    EXPECT_EQ(temp.ReadFile("Windows/MSDOS.OLD"), "new");
    EXPECT_EQ(Resolve("C:\\Missing\\FILE.TXT"), std::nullopt);
}

TEST_F(DosPaths, DotsStayInsideTheDrive) {
    temp.WriteFile("A/B/FILE.TXT", "x");
    // The walk goes A, A, A/B, A, A/B, so the ".." steps never rise above the drive's root.
    EXPECT_EQ(Resolve("C:\\A\\.\\B\\..\\B\\FILE.TXT"), In("A/B/FILE.TXT"));
    // Climbing is what counts: in the third path A is one level down, the first ".." returns to
    // the root and the second would leave it. Parts that follow do not make up for that.
    for (const char* escape :
         {"C:\\..", "C:\\..\\drive-C\\FILE.TXT", "C:\\A\\..\\..\\registry.db", "C:\\A\\B\\..\\..\\.."}) {
        SCOPED_TRACE(escape);
        EXPECT_EQ(Resolve(escape), std::nullopt);
    }
}

TEST_F(DosPaths, SymbolicLinksAreFollowedOnlyInsideTheDrive) {
    temp.WriteFile("REAL/FILE.TXT", "inside");
    temp.WriteFile(temp.Root() / "secret.txt", "outside");
    fs::create_directory_symlink(temp.DriveFolder() / "REAL", temp.DriveFolder() / "LINKDIR");
    // A relative link target counts from the folder that holds the link, so this one leads out of
    // the drive to the file written above.
    fs::create_symlink("../secret.txt", temp.DriveFolder() / "OUT.TXT");
    fs::create_directory_symlink(temp.Root(), temp.DriveFolder() / "UP");
    // A link to nothing must not pass for a missing last part, or a write could make a file at its
    // target.
    fs::create_symlink("NOWHERE.TXT", temp.DriveFolder() / "DANGLING.TXT");
    EXPECT_EQ(Resolve("C:\\LINKDIR\\FILE.TXT"), In("REAL/FILE.TXT"));
    EXPECT_EQ(files.ReadAll("C:\\linkdir\\file.txt"), "inside");
    for (const char* escape : {"C:\\OUT.TXT", "C:\\UP\\secret.txt", "C:\\UP", "C:\\DANGLING.TXT"}) {
        SCOPED_TRACE(escape);
        EXPECT_EQ(Resolve(escape), std::nullopt);
        EXPECT_EQ(files.ReadAll(escape), std::nullopt);
        EXPECT_FALSE(files.WriteAll(escape, "changed"));
    }
    // A refused write must also have left the target of OUT.TXT as it was.
    EXPECT_EQ(temp.ReadFile(temp.Root() / "secret.txt"), "outside");
}

TEST_F(DosPaths, WithoutADriveThereIsNoPath) {
    for (const char* bad : {"MSDOS.SYS", "\\MSDOS.SYS", "Q:\\MSDOS.SYS", "1:\\X", "", "C", "\\\\server\\share\\X"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Resolve(bad), std::nullopt);
    }
}

// A FAT drive holds no name with a control byte, so none is looked up,
// made or written; blanks and Windows-1252 letters are names like any other.
TEST_F(DosPaths, NamesWithControlBytesAreRefused) {
    temp.WriteFile("DIR/FILE.TXT", "x");
    // The last entry needs its length of 6: C, colon, backslash, A, NUL, B. Built from the bare
    // literal, the string would end at the NUL and be the valid name C:\A.
    const std::vector<std::string> refused = {
        "C:\\TAB\tNAME.TXT", "C:\\LINE\nEND.TXT",    "C:\\CR\rNAME.TXT",    "C:\\\x01.TXT",
        "C:\\NAME\x1f",      "C:\\DIR\tX\\FILE.TXT", "C:\\DIR\\FILE.TXT\n", std::string("C:\\A\0B", 6),
    };
    for (const auto& bad : refused) {
        SCOPED_TRACE(::testing::PrintToString(bad));
        EXPECT_EQ(Resolve(bad), std::nullopt);
        EXPECT_FALSE(files.WriteAll(bad, "new"));
        EXPECT_FALSE(files.Exists(bad));
    }
    // The folder itself is listed too, since a refused write could still leave a file behind. The
    // list is sorted because directory iteration has no fixed order.
    std::vector<std::string> made;
    for (const auto& entry : fs::recursive_directory_iterator(temp.DriveFolder()))
        made.push_back(fs::relative(entry.path(), temp.DriveFolder()));
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"DIR", "DIR/FILE.TXT"}));
    // The accented letter is given as its two UTF-8 bytes, both above the control range.
    for (const char* good : {"C:\\NEW FILE.TXT", "C:\\CAF\xc3\xa9.TXT", "C:\\~!#$%&'()-@^_`{}.TXT"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(files.WriteAll(good, "new"));
        EXPECT_TRUE(files.Exists(good));
    }
}

TEST_F(DosPaths, ADriveWhoseFolderIsMissingIsNotReady) {
    auto config = temp.Config();
    // Mapping accepts a folder that does not exist; its absence shows only in Ready and in the
    // lookups.
    config.drives.Map('E', temp.Root() / "gone", win::DRIVE_REMOVABLE);
    const platform::Platform other(std::move(config));
    EXPECT_FALSE(other.Drives().Ready('E'));
    EXPECT_TRUE(other.Drives().Ready('C'));
    EXPECT_EQ(other.Files().Resolve("E:\\MSDOS.SYS"), std::nullopt);
    EXPECT_FALSE(other.Files().Exists("E:\\MSDOS.SYS"));
}

}  // namespace
