/*
 * Checks how values are read from INI files, on a temporary drive mapped as C:. A table of small
 * files is read twice over, once through GetPrivateProfileStringA and once through a snapshot of
 * the file, and both must give the value the table expects. Further tests compare the two ways on
 * one crowded file and cover small buffers, missing files and the lists of names. Buffers are
 * filled with 0x01 first, so a NUL found in them was written by the call. A snapshot is taken
 * after the file is written, since it answers from what it read then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TempDrive.h"

namespace {

// One file and one question about it. The default may be null, which counts as an empty one.
struct ReadCase {
    const char* what;
    std::string file;  // bytes of C:\TEST.INI
    const char* section;
    const char* key;
    const char* defaultValue;
    std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// The default "#" occurs in none of these files, so it tells a key that was not found from one
// with an empty value: "empty value" expects "", while "indented comment" expects "#". One pair of
// quotes is taken off only if both ends match, so "x' and a lone quote stay as they are.
const std::vector<ReadCase> kReads = {
    {"plain key", "[Options]\r\nBootGUI=1\r\n", "Options", "BootGUI", "#", "1"},
    {"names in any case", "[options]\r\nbootgui=1\r\n", "OPTIONS", "BOOTGUI", "#", "1"},
    {"blanks around names", "[ Options ]\r\n \t BootGUI \t = 1\r\n", " Options ", " BootGUI ", "#", "1"},
    {"blanks around the value", "[A]\r\nK =  some value \t \r\n", "A", "K", "#", "some value"},
    {"double quotes", "[A]\r\nK=\"  quoted  \"\r\n", "A", "K", "#", "  quoted  "},
    {"single quotes", "[A]\r\nK='x'\r\n", "A", "K", "#", "x"},
    {"quotes that do not match", "[A]\r\nK=\"x'\r\n", "A", "K", "#", "\"x'"},
    {"a lone quote", "[A]\r\nK=\"\r\n", "A", "K", "#", "\""},
    {"quotes inside", "[A]\r\nK=a \"b\" c\r\n", "A", "K", "#", "a \"b\" c"},
    {"first key wins", "[A]\r\nK=1\r\nK=2\r\n", "A", "K", "#", "1"},
    {"first section wins", "[A]\r\nK=1\r\n[B]\r\nK=3\r\n[A]\r\nK=2\r\n", "A", "K", "#", "1"},
    {"key of another section", "[B]\r\nK=1\r\n[A]\r\nL=2\r\n", "A", "K", "#", "#"},
    {"key before any section", "K=1\r\n[A]\r\nL=2\r\n", "A", "K", "#", "#"},
    {"line without equals", "[A]\r\nK\r\nK=2\r\n", "A", "K", "#", "2"},
    {"only a line without equals", "[A]\r\nK\r\n", "A", "K", "#", "#"},
    {"comment", "[A]\r\n;K=1\r\nK=2\r\n", "A", "K", "#", "2"},
    {"indented comment", "[A]\r\n   ;K=1\r\n", "A", "K", "#", "#"},
    {"equals in the value", "[A]\r\nK=a=b\r\n", "A", "K", "#", "a=b"},
    {"empty value", "[A]\r\nK=\r\n", "A", "K", "#", ""},
    {"comment after the header", "[A] ; the first\r\nK=1\r\n", "A", "K", "#", "1"},
    {"lone CR", "[A]\rK=1\rL=2\r", "A", "L", "#", "2"},
    {"lone LF", "[A]\nK=1\nL=2\n", "A", "L", "#", "2"},
    {"mixed line ends", "[A]\nK=1\r\n[B]\rL=2\n", "B", "L", "#", "2"},
    {"last line without an end", "[A]\r\nK=1", "A", "K", "#", "1"},
    {"value ends at CR", "[A]\r\nK=1\rL=2", "A", "K", "#", "1"},
    {"Windows-1252 bytes", "[A]\r\nK=caf\xe9 \x80\r\n", "A", "K", "#", "caf\xe9 \x80"},
    {"missing section", "[B]\r\nK=1\r\n", "A", "K", "dflt", "dflt"},
    {"missing key", "[A]\r\nL=1\r\n", "A", "K", "dflt", "dflt"},
    {"default loses trailing blanks", "", "A", "K", "  dflt \t ", "  dflt"},
    {"no default", "", "A", "K", nullptr, ""},
};

class IniRead : public ::testing::TestWithParam<ReadCase> {
protected:
    testsupport::TempDrive temp;
};

TEST_P(IniRead, GivesTheValueAsWindowsDoes) {
    const ReadCase& c = GetParam();
    temp.WriteFile("TEST.INI", c.file);
    const platform::Platform platform(temp.Config());
    // The buffer is exactly as long as the size passed on, and that size includes the closing NUL.
    std::string buffer(255, '\x01');
    const win::DWORD count =
        platform.GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer.data(), 255, "C:\\TEST.INI");
    // The count leaves out the closing NUL, which is looked for right behind the value.
    EXPECT_EQ(buffer.substr(0, count), c.expected);
    EXPECT_EQ(buffer[count], '\0');
}

// A snapshot of the file answers as the call does, also after it has
// answered for other keys and sections first.
TEST_P(IniRead, ASnapshotAnswersAsTheCallDoes) {
    const ReadCase& c = GetParam();
    temp.WriteFile("TEST.INI", c.file);
    const platform::Platform platform(temp.Config());
    const platform::ProfileSnapshot snapshot = platform.ReadProfileSnapshot("C:\\TEST.INI");
    std::string buffer(255, '\x01');
    // The answers are thrown away. These questions only give the snapshot a past, in sections that
    // the table uses too, so that anything it remembers could spoil the answers below.
    for (const char* other : {"A", "B", "Options"})
        snapshot.GetPrivateProfileStringA(other, "L", "", buffer.data(), 255);
    // The second round asks the same again: an answer must not change because it was given before.
    for (int round = 0; round < 2; ++round) {
        const win::DWORD count =
            snapshot.GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer.data(), 255);
        EXPECT_EQ(buffer.substr(0, count), c.expected);
        EXPECT_EQ(buffer[count], '\0');
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, ::testing::ValuesIn(kReads), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "plain key" becomes plain_key.
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have.
    for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

class IniReadFile : public ::testing::Test {
protected:
    testsupport::TempDrive temp;
    // Must stay below temp, whose configuration it is made from. Members are also destroyed in
    // reverse, so the platform goes before its folder does.
    platform::Platform platform{temp.Config()};
    std::string buffer = std::string(400, '\x01');

    // Asks for a key of [Options] with the default "none" and cuts the buffer at the count
    // returned. The size may be at most 400, the length of the buffer, which keeps its content
    // between calls.
    std::string Read(const char* key, win::DWORD size, const char* file = "C:\\TEST.INI") {
        const win::DWORD count = platform.GetPrivateProfileStringA("Options", key, "none", buffer.data(), size, file);
        return buffer.substr(0, count);
    }
};

// Every pair of these sections and keys, the name lists and small buffers,
// on one file that has all the reader's cases: the snapshot and the call
// give the same bytes and counts.
TEST_F(IniReadFile, ASnapshotAnswersEveryKeyAsTheCallDoes) {
    // Among the cases are a key before any section, K given twice in different case, a second [A]
    // written as " [ a ] ", mixed line ends, an empty section name, a line with an empty key and a
    // last line without an end.
    temp.WriteFile("TEST.INI",
                   "K=before\r\n[A]\r\nK = 1\r\nk=2\r\n;L=3\r\nL='q'\nM=\"x'\r[b]\r\nK=b\r\n"
                   " [ a ] ; again\r\nK=again\r\nN=late\r\n[C]\r\nnothing here\r\n[]\r\n=empty\r\nK=last");
    const platform::ProfileSnapshot snapshot = platform.ReadProfileSnapshot("C:\\TEST.INI");
    // The null entries ask for the lists of names instead of a value, and the empty ones for the
    // nameless section and key.
    const char* sections[] = {"A", "a", " A ", "B", "C", "", "D", nullptr};
    const char* keys[] = {"K", "k", "L", ";L", "M", "N", "", "X", nullptr};
    for (const char* section : sections) {
        for (const char* key : keys) {
            // For a value, a size of 3 leaves room for two characters and the NUL, and a size of 1
            // for the NUL alone.
            for (win::DWORD size : {255u, 3u, 1u}) {
                SCOPED_TRACE(std::string(section ? section : "(null)") + " / " + (key ? key : "(null)") + " / " +
                             std::to_string(size));
                std::string byCall(64, '\x01');
                std::string bySnapshot(64, '\x01');
                const win::DWORD callCount =
                    platform.GetPrivateProfileStringA(section, key, "dflt", byCall.data(), size, "C:\\TEST.INI");
                const win::DWORD snapshotCount =
                    snapshot.GetPrivateProfileStringA(section, key, "dflt", bySnapshot.data(), size);
                EXPECT_EQ(snapshotCount, callCount);
                // Whole buffers are compared, not only the part that was counted, so a stray byte
                // behind the end in one of them shows as well.
                EXPECT_EQ(bySnapshot, byCall);
            }
        }
    }
}

TEST_F(IniReadFile, ASnapshotOfAMissingFileGivesTheDefaults) {
    const platform::ProfileSnapshot snapshot = platform.ReadProfileSnapshot("C:\\NONE.INI");
    // A failed read is told only here. The snapshot can still be asked, and then gives the
    // defaults.
    EXPECT_FALSE(snapshot.FileRead());
    const win::DWORD count = snapshot.GetPrivateProfileStringA("Options", "BootGUI", "none", buffer.data(), 255);
    EXPECT_EQ(buffer.substr(0, count), "none");
}

TEST_F(IniReadFile, ALongValueIsCutToTheBuffer) {
    const std::string value(300, 'v');
    temp.WriteFile("TEST.INI", "[Options]\r\nLong=" + value + "\r\n");
    // Of the 300 characters 254 fit, as the last of the 255 bytes is kept for the NUL at index
    // 254.
    EXPECT_EQ(Read("Long", 255), value.substr(0, 254));
    EXPECT_EQ(buffer[254], '\0');
    EXPECT_EQ(Read("Long", 1), "");
    // With a size of 0 there is no room even for a NUL, and the count is 0.
    EXPECT_EQ(platform.GetPrivateProfileStringA("Options", "Long", "", buffer.data(), 0, "C:\\TEST.INI"), 0u);
}

TEST_F(IniReadFile, AMissingFileOrDriveGivesTheDefault) {
    // No file, no such drive, a name without a drive and a missing folder all look alike to the
    // caller.
    EXPECT_EQ(Read("BootGUI", 255), "none");
    EXPECT_EQ(Read("BootGUI", 255, "Q:\\TEST.INI"), "none");
    EXPECT_EQ(Read("BootGUI", 255, "TEST.INI"), "none");
    EXPECT_EQ(Read("BootGUI", 255, "C:\\NOWHERE\\TEST.INI"), "none");
}

TEST_F(IniReadFile, FileNamesMatchWithoutCase) {
    // The names on disk are in mixed case and fit neither the folder nor the file name asked for
    // below.
    temp.WriteFile("Win/MsDos.Sys", "[Options]\r\nBootGUI=0\r\n");
    EXPECT_EQ(Read("BootGUI", 255, "c:\\WIN\\msdos.sys"), "0");
}

TEST_F(IniReadFile, WithoutSectionOrKeyListsTheNames) {
    temp.WriteFile("TEST.INI", "[Options]\r\nBootGUI=1\r\n;Logo=1\r\nLogo=0\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n");
    std::string list(64, '\x01');
    win::DWORD count = platform.GetPrivateProfileStringA(nullptr, nullptr, "", list.data(), 64, "C:\\TEST.INI");
    // The count takes in the NUL behind each name but not the one that ends the list: 8 + 6 = 14
    // here, so 15 bytes are compared.
    EXPECT_EQ(list.substr(0, count + 1), std::string("Options\0Paths\0\0", 15));
    count = platform.GetPrivateProfileStringA("options", nullptr, "", list.data(), 64, "C:\\TEST.INI");
    // The commented-out Logo is not listed. The count is 8 + 5 = 13.
    EXPECT_EQ(list.substr(0, count + 1), std::string("BootGUI\0Logo\0\0", 14));
    // Too small: the last name is cut and two NULs end the list.
    count = platform.GetPrivateProfileStringA(nullptr, nullptr, "", list.data(), 10, "C:\\TEST.INI");
    // The size of 10 less the two closing NULs. "Options" with its own NUL fills these 8 bytes, so
    // nothing of "Paths" is left.
    EXPECT_EQ(count, 8u);
    EXPECT_EQ(list.substr(0, 7), "Options");
    EXPECT_EQ(list.substr(8, 2), std::string("\0\0", 2));
}

}  // namespace
