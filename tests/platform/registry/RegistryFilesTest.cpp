// The registry file shared by processes, and files that are no registry.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "RegistryHelpers.h"
#include "support/TempDrive.h"

namespace {

using registrytest::GetText;
using registrytest::SetText;
using registrytest::Subkeys;

// Two processes with 150 values and 150 shared subkeys each must leave 300 subkeys below the
// shared key.
constexpr int kValuesPerProcess = 150;

// Opens the registry afresh (the file may not exist yet) and writes its
// share: values of its own key and values of a key both processes share.
int WriteShare(const platform::PlatformConfig& config, const std::string& who) {
    // The Platform is made in the child, after the fork, and the parent has none open at that
    // time. SQLite does not allow a connection to be carried across fork, so a Platform built
    // before it must not be used here.
    platform::Platform platform(config);
    // The parent sees nothing of the child but its exit status, so the codes tell the steps apart:
    // 2 for the open, 3 for a value of the process's own key, 4 for a key below the shared one.
    if (!platform.RegistryError().empty()) {
        std::fprintf(stderr, "%s: %s\n", who.c_str(), platform.RegistryError().c_str());
        return 2;
    }
    for (int i = 0; i < kValuesPerProcess; ++i) {
        const std::string n = std::to_string(i);
        // For "Left" and i = 7 this writes V7 = "Left7" in Software\Race\Left, and the next line
        // makes the subkey Left7 with W = "7". As the subkey names begin with the process's name,
        // the two processes never make the same one, and a lost write shows as a missing name.
        if (SetText(platform, win::HKEY_CURRENT_USER, "Software\\Race\\" + who, "V" + n, who + n) != 0) return 3;
        if (SetText(platform, win::HKEY_CURRENT_USER, "Software\\Race\\Shared\\" + who + n, "W", n) != 0) return 4;
    }
    return 0;
}

// Both children are forked before the parent waits for either, so their writes can overlap. The
// parent opens the registry after both have ended, and so judges what is in the file.
TEST(RegistryFile, TwoProcessesWritingAtOnceLoseNothing) {
    testsupport::TempDrive temp;
    const auto config = temp.Config();
    std::vector<pid_t> children;
    for (const std::string who : {"Left", "Right"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // _exit leaves at once: the child does not run the destructor of temp, whose folder its
        // sibling and parent still use, nor go on with the remaining tests as a second test
        // program.
        if (child == 0) _exit(WriteShare(config, who));
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WEXITSTATUS means something only after a normal exit; a child killed by a signal stops
        // the test here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    platform::Platform platform(config);
    ASSERT_EQ(platform.RegistryError(), "");
    for (const std::string who : {"Left", "Right"})
        for (int i = 0; i < kValuesPerProcess; ++i) {
            const std::string n = std::to_string(i);
            EXPECT_EQ(GetText(platform, win::HKEY_CURRENT_USER, "Software\\Race\\" + who, "V" + n), who + n);
        }
    const auto shared = Subkeys(platform, win::HKEY_CURRENT_USER, "Software\\Race\\Shared");
    // Through a set, a name listed twice counts once and cannot make up for a lost one.
    EXPECT_EQ(std::set<std::string>(shared.begin(), shared.end()).size(), 2u * kValuesPerProcess);
}

// ASSERT_ macros return from the function they stand in, which is why this one returns void. A
// failure is recorded but does not stop the calling test by itself.
void MakeForeignDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A real registry whose header bytes were overwritten.
void MakeDamagedRegistry(testsupport::TempDrive& temp) {
    {
        // The inner scope ends the Platform before the file's bytes are read and written back;
        // otherwise the damage would be done below an open connection.
        platform::Platform platform(temp.Config());
        ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, "Software\\X", "V", "1"), win::ERROR_SUCCESS);
    }
    auto bytes = *temp.ReadFile(temp.RegistryFile());
    // An SQLite file begins with a header of 100 bytes, the first 16 of them the text that marks
    // its format. That text stays, so the file still passes for SQLite at first sight while the
    // rest of its header, such as the page size, is nonsense.
    for (std::size_t i = 16; i < 100 && i < bytes.size(); ++i) bytes[i] = '\xA5';
    temp.WriteFile(temp.RegistryFile(), bytes);
}

// A real registry with a page in the middle overwritten: the header is fine.
void MakeRegistryWithABadPage(testsupport::TempDrive& temp) {
    {
        platform::Platform platform(temp.Config());
        // The 300 keys make the file grow beyond five pages of 4096 bytes, which is checked below,
        // so that the page to be overwritten exists and is not the last.
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, "Software\\P\\Profile " + std::to_string(i), "Logo",
                              std::string(40, 'x')),
                      win::ERROR_SUCCESS);
    }
    auto bytes = *temp.ReadFile(temp.RegistryFile());
    ASSERT_GT(bytes.size(), 5u * 4096);
    // This covers bytes 12288 to 16383, the fourth page of 4096 bytes. The factor 7 gives a
    // pattern that runs 0, 7, 14 and on, cut to one byte, rather than one repeated value.
    for (std::size_t i = 3 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
    temp.WriteFile(temp.RegistryFile(), bytes);
}

struct BadFile {
    const char* what;
    // A plain function pointer is enough, as the cases give either a named function or a lambda
    // that captures nothing.
    void (*make)(testsupport::TempDrive&);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

class RegistryBadFile : public ::testing::TestWithParam<BadFile> {};

// The case makes its file first, then the bytes are kept, a Platform is opened on them and tried
// with several calls, and at the end the bytes are compared.
TEST_P(RegistryBadFile, IsReportedRefusedAndLeftAsItWas) {
    testsupport::TempDrive temp;
    GetParam().make(temp);
    const auto before = temp.ReadFile(temp.RegistryFile());
    // An ASSERT_ that fails inside make ends only make, so this line is what stops the test when
    // no file came out of it.
    ASSERT_TRUE(before);
    {
        // The Platform lives in a scope of its own, so the comparison after it also covers what
        // its destructor might write.
        platform::Platform platform(temp.Config());
        const std::string& error = platform.RegistryError();
        // rfind with position 0 finds the text only at the very start, so this checks how the
        // message begins. The reason in the middle is left open, as it can differ from case to
        // case.
        EXPECT_EQ(error.rfind("The registry file " + temp.RegistryFile().string() + " ", 0), 0u) << error;
        EXPECT_NE(error.find("; it was left as it is."), std::string::npos) << error;
        EXPECT_EQ(platform.RegistryNotice(), "");
        win::HKEY key = nullptr;
        // The calls below start from a predefined root, since no key can be opened to get a handle
        // from. Creating, opening, listing and deleting must all give the same error, rather than
        // one that reads as "no such key".
        EXPECT_EQ(platform.RegCreateKeyExA(win::HKEY_CURRENT_USER, "Software\\X", 0, nullptr, 0, win::KEY_ALL_ACCESS,
                                           nullptr, &key, nullptr),
                  win::ERROR_BADDB);
        EXPECT_EQ(platform.RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software", 0, win::KEY_READ, &key), win::ERROR_BADDB);
        std::array<char, 16> name{};
        win::DWORD length = name.size();
        EXPECT_EQ(
            platform.RegEnumKeyExA(win::HKEY_CURRENT_USER, 0, name.data(), &length, nullptr, nullptr, nullptr, nullptr),
            win::ERROR_BADDB);
        EXPECT_EQ(platform.RegDeleteKeyA(win::HKEY_CURRENT_USER, "Software"), win::ERROR_BADDB);
    }
    EXPECT_EQ(temp.ReadFile(temp.RegistryFile()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RegistryBadFile,
    ::testing::Values(
        BadFile{"text", [](testsupport::TempDrive& t) { t.WriteFile(t.RegistryFile(), "BootGUI=1\r\nnot a db\r\n"); }},
        BadFile{"random bytes",
                [](testsupport::TempDrive& t) { t.WriteFile(t.RegistryFile(), std::string(8192, '\x5a')); }},
        BadFile{"foreign database",
                [](testsupport::TempDrive& t) {
                    // SQLite opens this file without complaint; it has to be refused for what it
                    // holds, not for being unreadable.
                    MakeForeignDatabase(t.RegistryFile(),
                                        "CREATE TABLE notes(text); INSERT INTO notes VALUES ('mine');");
                }},
        // No tables yet, but another program's mark.
        BadFile{"foreign database without tables",
                [](testsupport::TempDrive& t) { MakeForeignDatabase(t.RegistryFile(), "PRAGMA user_version = 7;"); }},
        // SQLite itself takes so short a file for an empty database.
        BadFile{"one stray byte", [](testsupport::TempDrive& t) { t.WriteFile(t.RegistryFile(), "x"); }},
        BadFile{"damaged registry", MakeDamagedRegistry},
        BadFile{"registry with a bad page", MakeRegistryWithABadPage}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "one stray
        // byte" becomes "one_stray_byte".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(RegistryFile, IsMadeWithItsFolderWhenMissing) {
    testsupport::TempDrive temp;
    auto config = temp.Config();
    config.registryFile = temp.Root() / "config" / "tarvik95" / "registry.db";
    // config is moved from here, so the check at the end builds the path again instead of reading
    // it from config.
    platform::Platform platform(std::move(config));
    EXPECT_EQ(platform.RegistryError(), "");
    EXPECT_EQ(SetText(platform, win::HKEY_CURRENT_USER, "Software\\X", "V", "1"), win::ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(temp.Root() / "config" / "tarvik95" / "registry.db"));
}

TEST(RegistryFile, AnEmptyFileIsMadeARegistry) {
    testsupport::TempDrive temp;
    // A file of zero bytes is accepted and filled, while the single stray byte among the bad files
    // is refused: the limit lies between length 0 and length 1.
    temp.WriteFile(temp.RegistryFile(), "");
    {
        platform::Platform platform(temp.Config());
        EXPECT_EQ(platform.RegistryError(), "");
        EXPECT_EQ(SetText(platform, win::HKEY_CURRENT_USER, "Software\\X", "V", "1"), win::ERROR_SUCCESS);
    }
    // A new Platform has to find the value in the file, as the one that wrote it is gone.
    platform::Platform again(temp.Config());
    EXPECT_EQ(GetText(again, win::HKEY_CURRENT_USER, "Software\\X", "V"), "1");
}

// Where the folder is not to be made, a missing one is refused, and nothing
// is made on the way; an existing folder gets its new file as ever.
TEST(RegistryFile, AFolderThatMayNotBeMadeIsRefusedWhenMissing) {
    testsupport::TempDrive temp;
    auto config = temp.Config();
    config.makeRegistryFolder = false;
    // Two levels are missing, so making just the upper one would also show in the check for "typo"
    // below.
    config.registryFile = temp.Root() / "typo" / "tarvik95" / "registry.db";
    {
        platform::Platform platform(config);
        const std::string folder = (temp.Root() / "typo" / "tarvik95").string();
        EXPECT_EQ(platform.RegistryError(), "The registry file " + config.registryFile.string() +
                                                " cannot be used: its folder " + folder +
                                                " does not exist (nothing was made).");
        // The Platform can still be built and called after the refusal; its registry calls then
        // report the error.
        EXPECT_EQ(SetText(platform, win::HKEY_CURRENT_USER, "Software\\X", "V", "1"), win::ERROR_BADDB);
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Root() / "typo"));
    // makeRegistryFolder is still false here. The folder is the temporary root, which exists, so
    // just the file has to be made.
    config.registryFile = temp.Root() / "named.db";
    platform::Platform platform(config);
    EXPECT_EQ(platform.RegistryError(), "");
    EXPECT_TRUE(std::filesystem::exists(temp.Root() / "named.db"));
}

}  // namespace
