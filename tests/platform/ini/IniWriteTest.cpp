/*
 * Checks how WritePrivateProfileStringA changes INI files, on a temporary drive mapped as C:. A
 * table gives the bytes before and after each call, so anything changed beside the key shows. The
 * other tests look at the folder around the file: names and attributes of what is written, and
 * refusals, made by real conditions or by a fault hook, which must leave the old bytes and no
 * extra file. Results are read back through the temporary drive and not through the platform, so
 * hooked faults and the INI reader have no part in the comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/TempDrive.h"

namespace {

// A null value deletes the key, and a null key deletes the whole section. The last field is the
// whole file after the call, not only the changed line.
struct WriteCase {
    const char* what;
    std::string before;  // bytes of C:\TEST.INI
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

// The blanks around "BootGUI = 1" and the indented, quoted Logo show whether a line was left alone
// or written anew. The comment and the empty line that end [Options] show where a new key goes.
const std::string kMsdos =
    ";FORMAT\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\nBootGUI = 1\r\n  Logo=\"1\"\r\n;end of "
    "options\r\n\r\n"
    "[Other]\r\nX=1\r\n";

// A changed line is written whole in the caller's spelling, so "  Logo="1"" becomes "logo=0", but
// it keeps its old line end. A new line gets CR LF even in a file with lone LFs, and a last line
// without an end gets one before anything is added. A new key goes behind the section's last key
// line, or right behind the header if it has none.
const std::vector<WriteCase> kWrites = {
    {"in place, all else kept", kMsdos, "Options", "BootGUI", "0",
     ";FORMAT\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\nBootGUI=0\r\n  Logo=\"1\"\r\n;end of options\r\n\r\n"
     "[Other]\r\nX=1\r\n"},
    {"in place, names in another case", kMsdos, "OPTIONS", "logo", "0",
     ";FORMAT\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\nBootGUI = 1\r\nlogo=0\r\n;end of options\r\n\r\n"
     "[Other]\r\nX=1\r\n"},
    {"new key after the last key line", kMsdos, "Options", "BootMenu", "1",
     ";FORMAT\r\n[Paths]\r\nWinDir=C:\\WINDOWS\r\n\r\n[Options]\r\nBootGUI = 1\r\n  Logo=\"1\"\r\nBootMenu=1\r\n"
     ";end of options\r\n\r\n[Other]\r\nX=1\r\n"},
    {"new key in a section without keys", "[A]\r\n;only a comment\r\n[B]\r\n", "A", "K", "v",
     "[A]\r\nK=v\r\n;only a comment\r\n[B]\r\n"},
    {"new key after a last line without an end", "[A]\r\nX=1", "A", "Y", "2", "[A]\r\nX=1\r\nY=2\r\n"},
    {"new section at the end", "[A]\r\nX=1\r\n", "New", "K", "v", "[A]\r\nX=1\r\n[New]\r\nK=v\r\n"},
    {"new section after a last line without an end", "[A]\r\nX=1", "New", "K", "v", "[A]\r\nX=1\r\n[New]\r\nK=v\r\n"},
    {"new section after a lone LF", "[A]\nX=1\n", "New", "K", "v", "[A]\nX=1\n[New]\r\nK=v\r\n"},
    {"empty file", "", "A", "K", "v", "[A]\r\nK=v\r\n"},
    {"other line ends kept", "[A]\nX=1\nY=2\rZ=3", "A", "Y", "5", "[A]\nX=1\nY=5\rZ=3"},
    {"first of two keys", "[A]\r\nK=1\r\nK=2\r\n", "A", "K", "3", "[A]\r\nK=3\r\nK=2\r\n"},
    {"empty value", "[A]\r\nK=1\r\n", "A", "K", "", "[A]\r\nK=\r\n"},
    {"comment and brackets inside a key", "[A]\r\n", "A", "K;[x]", "v", "[A]\r\nK;[x]=v\r\n"},
    {"Windows-1252 bytes", "[A]\r\nK=1\r\n", "A", "K", "\xe9\x80\xff", "[A]\r\nK=\xe9\x80\xff\r\n"},
    {"no value deletes the key", "[A]\r\nK=1\r\nL=2\r\n", "A", "K", nullptr, "[A]\r\nL=2\r\n"},
    {"no key deletes the section", "[A]\r\nK=1\r\n;c\r\n[B]\r\nL=2\r\n", "a", nullptr, nullptr, "[B]\r\nL=2\r\n"},
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {
protected:
    testsupport::TempDrive temp;
};

TEST_P(IniWrite, SetsTheKeyAndKeepsEveryOtherByte) {
    const WriteCase& c = GetParam();
    temp.WriteFile("TEST.INI", c.before);
    platform::Platform platform(temp.Config());
    // The call returns nonzero for success and 0 for a refusal.
    EXPECT_NE(platform.WritePrivateProfileStringA(c.section, c.key, c.value, "C:\\TEST.INI"), 0);
    EXPECT_EQ(temp.ReadFile("TEST.INI"), c.after);
}

// Texts in the table must still differ once each other character has become an underscore, because
// Google Test does not accept two tests of the same name.
INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, ::testing::ValuesIn(kWrites), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

class IniWriteFile : public ::testing::Test {
protected:
    testsupport::TempDrive temp;
    // Is made from temp and so has to be declared after it.
    platform::Platform platform{temp.Config()};

    // Makes each operation of one kind fail, whatever file it is for, until another hook or null
    // is set. The kind is captured by value because the hook is still used after this call has
    // returned.
    void Fail(platform::FileOp failing) {
        platform.Files().SetFaultHook([failing](platform::FileOp op, std::string_view) { return op == failing; });
    }

    // Gives the names directly in the folder, without looking into subfolders. They are sorted
    // because a directory is listed in no fixed order.
    std::vector<std::string> Entries(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(IniWriteFile, MakesAMissingFileInUpperCase) {
    EXPECT_NE(platform.WritePrivateProfileStringA("Options", "BootGUI", "1", "c:\\new.ini"), 0);
    EXPECT_EQ(temp.ReadFile("NEW.INI"), "[Options]\r\nBootGUI=1\r\n");
    // The list has to match exactly, so a temporary file left behind or a second file in lower
    // case would fail.
    EXPECT_EQ(Entries(temp.DriveFolder()), std::vector<std::string>{"NEW.INI"});
}

TEST_F(IniWriteFile, KeepsTheFileAndItsAttributes) {
    temp.WriteFile("MSDOS.SYS", "[Options]\r\nBootGUI=1\r\n");
    // The read-only bit is left out on purpose: with it the write would be refused, as the next
    // test shows.
    ASSERT_TRUE(temp.SetDosAttributes("MSDOS.SYS", win::ATTR_HIDDEN | win::ATTR_SYSTEM | win::ATTR_ARCHIVE));
    // The permissions on disk are compared as well, since a file put in place of the old one would
    // otherwise get those of a new file.
    const auto mode = std::filesystem::status(temp.Path("MSDOS.SYS")).permissions();
    EXPECT_NE(platform.WritePrivateProfileStringA("Options", "BootGUI", "0", "C:\\MSDOS.SYS"), 0);
    EXPECT_EQ(temp.ReadFile("MSDOS.SYS"), "[Options]\r\nBootGUI=0\r\n");
    EXPECT_EQ(temp.GetDosAttributes("MSDOS.SYS"), win::ATTR_HIDDEN | win::ATTR_SYSTEM | win::ATTR_ARCHIVE);
    EXPECT_EQ(std::filesystem::status(temp.Path("MSDOS.SYS")).permissions(), mode);
    EXPECT_EQ(Entries(temp.DriveFolder()), std::vector<std::string>{"MSDOS.SYS"});
}

// Every refusal leaves the file byte for byte as it was and no stray file.
TEST_F(IniWriteFile, FailsWithoutTouchingTheFile) {
    const std::string before = "[Options]\r\nBootGUI=1\r\n";
    struct Case {
        const char* what;
        const char* file;
        // Sets up the reason for the failure after the file has been put back. It may capture by
        // reference, because the cases do not outlive this test.
        std::function<void()> arrange;
    };
    // The first four fail because of the file or its name, the others by a hooked operation. In
    // "no read" the file must not pass for an empty one, or the new key would replace all of its
    // content.
    const std::vector<Case> cases = {
        {"read-only file", "C:\\MSDOS.SYS", [&] { ASSERT_TRUE(temp.SetDosAttributes("MSDOS.SYS", 0x07)); }},
        {"missing folder", "C:\\NOWHERE\\MSDOS.SYS", [] {}},
        {"unmapped drive", "Q:\\MSDOS.SYS", [] {}},
        {"relative name", "MSDOS.SYS", [] {}},
        {"no create", "C:\\MSDOS.SYS", [&] { Fail(platform::FileOp::Create); }},
        {"no read", "C:\\MSDOS.SYS", [&] { Fail(platform::FileOp::Read); }},
        {"no write", "C:\\MSDOS.SYS", [&] { Fail(platform::FileOp::Write); }},
        {"no flush", "C:\\MSDOS.SYS", [&] { Fail(platform::FileOp::Flush); }},
        {"no close", "C:\\MSDOS.SYS", [&] { Fail(platform::FileOp::Close); }},
        {"no rename", "C:\\MSDOS.SYS", [&] { Fail(platform::FileOp::Rename); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before the write because the first case leaves the file read-only. The result is
        // not looked at: in the first round the file does not exist yet.
        temp.SetDosAttributes("MSDOS.SYS", 0);
        temp.WriteFile("MSDOS.SYS", before);
        // Takes away the fault of the case before, so that each case fails only for its own
        // reason.
        platform.Files().SetFaultHook(nullptr);
        c.arrange();
        EXPECT_EQ(platform.WritePrivateProfileStringA("Options", "BootGUI", "0", c.file), 0);
        EXPECT_EQ(temp.ReadFile("MSDOS.SYS"), before);
        // Shows that a new file begun before the failing step was removed again, also when the
        // failure came as late as the rename.
        EXPECT_EQ(Entries(temp.DriveFolder()), std::vector<std::string>{"MSDOS.SYS"});
    }
}

// A line that would read as another key, a comment or a section header is
// never written: the call fails and no file changes or appears.
TEST_F(IniWriteFile, RefusesWhatCouldNeverBeReadBack) {
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
    };
    // The first value would put a line "BootGUI=0" of its own below "K=0", and the key ";K" would
    // give the comment ";K=0". Only the start of a key counts for comments and brackets: "K;[x]"
    // is written in the table above. Deleting such a key is refused as well.
    const std::vector<Case> cases = {
        {"line break in the value", "A", "K", "0\r\nBootGUI=0"},
        {"line break in the key", "A", "K\nX", "0"},
        {"line break in the section", "A]\r\n[B", "K", "0"},
        {"bracket in the section", "A]B", "K", "0"},
        {"equals in the key", "A", "K=L", "0"},
        {"key that reads as a comment", "A", ";K", "0"},
        {"indented comment key", "A", " \t;K", "0"},
        {"key that reads as a section header", "A", "[B]", "0"},
        {"key that opens a section header", "A", "[K", "0"},
        {"indented bracket key", "A", "  [K", "0"},
        {"deleting a comment key", "A", ";K", nullptr},
        {"deleting a bracket key", "A", "[K", nullptr},
    };
    const std::string before = "[A]\r\nK=1\r\n";
    // Written once for all the cases, as no case may change it.
    temp.WriteFile("TEST.INI", before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform.WritePrivateProfileStringA(c.section, c.key, c.value, "C:\\TEST.INI"), 0);
        // The same call on a file that does not exist must not create it, which the list of names
        // below would show.
        EXPECT_EQ(platform.WritePrivateProfileStringA(c.section, c.key, c.value, "C:\\NEW.INI"), 0);
        EXPECT_EQ(temp.ReadFile("TEST.INI"), before);
        EXPECT_EQ(Entries(temp.DriveFolder()), std::vector<std::string>{"TEST.INI"});
    }
}

TEST_F(IniWriteFile, ADriveThatIsNotReadyRefuses) {
    // The drive is mapped to a folder that does not exist, which stands for a drive without a disc
    // in it.
    auto config = temp.Config();
    config.drives.Map('D', temp.Root() / "not-there", win::DRIVE_CDROM);
    platform::Platform other(std::move(config));
    EXPECT_EQ(other.WritePrivateProfileStringA("A", "K", "v", "D:\\TEST.INI"), 0);
    // The refusal must not have made the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(temp.Root() / "not-there"));
}

}  // namespace
