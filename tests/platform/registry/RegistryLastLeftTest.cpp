// The whole-file check of the registry runs when the file may have changed
// outside the program, and only then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RegistryHelpers.h"
#include "support/TempDrive.h"

namespace {

using registrytest::GetText;
using registrytest::SetText;

// MakeRegistry puts BootGUI = "1" into this key; the tests read that value to tell whether a
// change has come through.
constexpr const char* kKey = "Software\\Tarvik 95\\Profiles\\Work";

// The sqlite3 command-line tool on the file, as a user or another program
// would run it.
void Sqlite3(const std::filesystem::path& file, const std::string& sql) {
    // The shell sees the SQL in double quotes, so it may hold single quotes but no double quotes,
    // dollar signs or backticks. The tool's output is thrown away; success is judged by its exit
    // status.
    const std::string command = "sqlite3 '" + file.string() + "' \"" + sql + "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A registry with one value and enough keys for pages to damage; the last
// open was a plain one, as after a start that only read.
void MakeRegistry(const testsupport::TempDrive& temp) {
    {
        platform::Platform platform(temp.Config());
        // These keys bring the file above the five pages that the damaged case asks for before it
        // overwrites the fourth.
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, "Software\\Fill\\Key " + std::to_string(i), "Logo",
                              std::string(40, 'x')),
                      win::ERROR_SUCCESS);
        ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, kKey, "BootGUI", "1"), win::ERROR_SUCCESS);
    }
    platform::Platform reopened(temp.Config());
}

TEST(RegistryAsLastLeft, OpensWithoutTheCheckAndStillWorks) {
    testsupport::TempDrive temp;
    MakeRegistry(temp);
    // The first run writes Logo, so the second shows that a change made through the Platform
    // itself does not call for a check either.
    for (int run = 0; run < 2; ++run) {
        platform::Platform platform(temp.Config());
        EXPECT_EQ(platform.RegistryChecksRun(), 0) << "run " << run;
        EXPECT_EQ(platform.RegistryError(), "");
        EXPECT_EQ(GetText(platform, win::HKEY_CURRENT_USER, kKey, "BootGUI"), "1");
        ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, kKey, "Logo", std::to_string(run)), win::ERROR_SUCCESS);
    }
    // The mark is kept under the program folder's rules.
    const auto mode = std::filesystem::status(temp.ProgramFolder()).permissions();
    // The mask drops bits outside the ordinary permissions, such as the sticky bit. What is left
    // must be exactly 0700, with nothing for group or others.
    EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

struct OutsideChange {
    const char* what;
    void (*make)(const testsupport::TempDrive&);
    bool refused;
    const char* bootGui;  // as read after the change, when not refused
    // Cases that leave this member out get 1; the foreign database gives 0.
    int checks = 1;       // a file without our marks is refused before any check
};

void PrintTo(const OutsideChange& c, std::ostream* os) { *os << c.what; }

class RegistryChangedOutside : public ::testing::TestWithParam<OutsideChange> {};

// The change is made while no Platform is open. The first open after it must notice the change and
// either refuse the file or accept it. The second open shows what was remembered: an accepted file
// needs no further check, a refused one is treated just as the first time.
TEST_P(RegistryChangedOutside, IsCheckedAtTheNextOpen) {
    testsupport::TempDrive temp;
    MakeRegistry(temp);
    GetParam().make(temp);
    // Taken after the change and before the open, so the later comparison covers what the
    // Platforms did to the file, not the change itself.
    const auto before = temp.ReadFile(temp.RegistryFile());
    {
        platform::Platform platform(temp.Config());
        EXPECT_EQ(platform.RegistryChecksRun(), GetParam().checks);
        if (GetParam().refused) {
            EXPECT_NE(platform.RegistryError().find("; it was left as it is."), std::string::npos)
                << platform.RegistryError();
            EXPECT_EQ(SetText(platform, win::HKEY_CURRENT_USER, kKey, "BootGUI", "0"), win::ERROR_BADDB);
        } else {
            EXPECT_EQ(platform.RegistryError(), "");
            // GetText gives an optional; compared with a plain text, it is equal only if there is
            // a value and the text matches.
            EXPECT_EQ(GetText(platform, win::HKEY_CURRENT_USER, kKey, "BootGUI"), GetParam().bootGui);
        }
    }
    platform::Platform again(temp.Config());
    if (GetParam().refused) {
        EXPECT_EQ(again.RegistryChecksRun(), GetParam().checks) << "a refused file is never taken as left by us";
        EXPECT_NE(again.RegistryError(), "");
        EXPECT_EQ(temp.ReadFile(temp.RegistryFile()), before);
    } else {
        EXPECT_EQ(again.RegistryChecksRun(), 0) << "checked once, it is ours again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RegistryChangedOutside,
    ::testing::Values(
        OutsideChange{"a value written by the sqlite3 tool",
                      [](const testsupport::TempDrive& t) {
                          // SQLite never finds a TEXT equal to a BLOB, so without the cast in the
                          // condition no row would match, and the tool would still end with
                          // success. The new data is the single byte "0" without a NUL; the read
                          // adds one, and GetText takes it off again.
                          Sqlite3(t.RegistryFile(),
                                  "UPDATE vals SET data = CAST('0' AS BLOB) WHERE folded = CAST('bootgui' AS BLOB)");
                      },
                      false, "0"},
        OutsideChange{"a page damaged on purpose",
                      [](const testsupport::TempDrive& t) {
                          auto bytes = *t.ReadFile(t.RegistryFile());
                          ASSERT_GT(bytes.size(), 5u * 4096);
                          // The first page, with the file's header, is left alone, so the damage
                          // lies where the whole-file check has to find it.
                          for (std::size_t i = 3 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
                          t.WriteFile(t.RegistryFile(), bytes);
                      },
                      true, nullptr},
        OutsideChange{"the file replaced by another registry",
                      [](const testsupport::TempDrive& t) {
                          // The other registry is made in a drive of its own and holds "2", a
                          // value that MakeRegistry never writes, so reading it proves which file
                          // was opened.
                          testsupport::TempDrive other;
                          {
                              platform::Platform platform(other.Config());
                              ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, kKey, "BootGUI", "2"),
                                        win::ERROR_SUCCESS);
                          }
                          // The copy goes beside the target first, because a rename cannot cross
                          // file systems. The rename then puts a different file under the old
                          // name, instead of new bytes into the old file.
                          std::filesystem::copy_file(other.RegistryFile(), t.RegistryFile().string() + ".new");
                          std::filesystem::rename(t.RegistryFile().string() + ".new", t.RegistryFile());
                      },
                      false, "2"},
        OutsideChange{"the file replaced by another database",
                      [](const testsupport::TempDrive& t) {
                          // Without the removal the tool would add its table to the existing
                          // registry, which would be a different case.
                          std::filesystem::remove(t.RegistryFile());
                          Sqlite3(t.RegistryFile(), "CREATE TABLE notes(text); INSERT INTO notes VALUES ('mine');");
                      },
                      true, nullptr, 0}),
    [](const auto& info) {
        std::string name = info.param.what;
        // isalnum is undefined for negative values other than EOF, and char may be signed, hence
        // the cast.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
