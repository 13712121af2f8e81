/*
 * Writes a file to a temporary drive, reads its bytes and DOS attributes back, and finds the
 * folder gone once the drive leaves its scope.
 */
#include "support/TempDrive.h"

#include <gtest/gtest.h>

namespace {

TEST(TempDrive, KeepsBytesAndAttributesAndCleansUp) {
    std::filesystem::path root;
    {
        testsupport::TempDrive temp;
        root = temp.Root();
        // The length of 9 is given because a plain literal would end at the NUL.
        const std::string bytes("A\r\nB\rC\n\0\xff", 9);
        temp.WriteFile("SUB/FILE.TXT", bytes);
        EXPECT_EQ(temp.ReadFile("SUB/FILE.TXT"), bytes);
        ASSERT_TRUE(temp.SetDosAttributes("SUB/FILE.TXT", 0x07));
        EXPECT_EQ(temp.GetDosAttributes("SUB/FILE.TXT"), 0x07);
        const auto config = temp.Config({"/OJ"});
        ASSERT_TRUE(config.drives.Find('C'));
        EXPECT_EQ(config.drives.Find('C')->root, temp.DriveFolder());
        EXPECT_EQ(config.registryFile.parent_path(), temp.Root());
    }
    EXPECT_FALSE(std::filesystem::exists(root));
}

}  // namespace
