/*
 * Tries the registry calls of a Platform one behaviour at a time: names, sizes, text bytes,
 * listing, deleting, access rights and what is kept in the file. The fixture gives each test its
 * own temporary drive and a Platform on it, so tests share no keys and can run in any order. Most
 * steps write with SetText and look at the result with GetText or Subkeys; where a return code, a
 * size or a handle matters, the calls are made directly. To see what has reached the file, or what
 * another program would do to it, a test opens a further Platform on the same configuration.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "RegistryHelpers.h"
#include "support/TempDrive.h"

namespace {

using registrytest::GetText;
using registrytest::SetText;
using registrytest::Subkeys;

constexpr const char* kApp = "Software\\Tarvik Test\\Tarvik 95";

class Registry : public ::testing::Test {
protected:
    // Members are made in this order and destroyed in reverse: the Platform needs the drive's
    // configuration and must be gone before the drive is.
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};

    // Opens an existing key below the current user and never creates one, so the test has to make
    // the key first. The caller closes the handle. As this function returns a value it cannot use
    // ASSERT_; a failed open is recorded and the test goes on.
    win::HKEY Open(const std::string& path, win::REGSAM access = win::KEY_ALL_ACCESS) {
        win::HKEY key = nullptr;
        EXPECT_EQ(platform.RegOpenKeyExA(win::HKEY_CURRENT_USER, path.c_str(), 0, access, &key), win::ERROR_SUCCESS)
            << path;
        return key;
    }
};

TEST_F(Registry, OpensCleanAndStartsEmpty) {
    EXPECT_EQ(platform.RegistryError(), "");
    // A value other than null is put in, so that the check below proves that the failed open
    // cleared it.
    win::HKEY key = reinterpret_cast<win::HKEY>(1);
    EXPECT_EQ(platform.RegOpenKeyExA(win::HKEY_CURRENT_USER, kApp, 0, win::KEY_READ, &key), win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // An empty path means the root itself, which has no subkeys in a new registry.
    EXPECT_TRUE(Subkeys(platform, win::HKEY_CURRENT_USER, "").empty());
}

TEST_F(Registry, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, std::string(kApp) + "\\Profiles\\My Setup", "BootGUI", "1"),
              win::ERROR_SUCCESS);
    // Another spelling reaches the same key and value.
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, "SOFTWARE\\tarvik test\\TARVIK 95\\profiles\\MY SETUP",
                      "bootgui", "0"),
              win::ERROR_SUCCESS);
    EXPECT_EQ(GetText(platform, win::HKEY_CURRENT_USER, std::string(kApp) + "\\Profiles\\My Setup", "BOOTGUI"), "0");
    // One name in the list shows that the second spelling did not make a second key, and that it
    // did not rename the first.
    EXPECT_EQ(Subkeys(platform, win::HKEY_CURRENT_USER, std::string(kApp) + "\\Profiles"),
              std::vector<std::string>{"My Setup"});
    EXPECT_EQ(Subkeys(platform, win::HKEY_CURRENT_USER, "Software"), std::vector<std::string>{"Tarvik Test"});
}

TEST_F(Registry, EmptyPathPartsAreIgnored) {
    // Unescaped, the path has a backslash in front, two in the middle and one at the end. What
    // counts is the parts between them, Software and Tarvik Test.
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, "\\Software\\\\Tarvik Test\\", "Owner", "x"),
              win::ERROR_SUCCESS);
    EXPECT_EQ(GetText(platform, win::HKEY_CURRENT_USER, "Software\\Tarvik Test", "Owner"), "x");
    EXPECT_EQ(Subkeys(platform, win::HKEY_CURRENT_USER, "Software"), std::vector<std::string>{"Tarvik Test"});
}

TEST_F(Registry, CreateReportsWhetherTheKeyIsNew) {
    win::HKEY key = nullptr;
    win::DWORD disposition = 0;
    // The registry is new, so the levels above are missing too and are made by the same call.
    ASSERT_EQ(platform.RegCreateKeyExA(win::HKEY_CURRENT_USER, kApp, 0, nullptr, 0, win::KEY_WRITE, nullptr, &key,
                                       &disposition),
              win::ERROR_SUCCESS);
    EXPECT_EQ(disposition, win::REG_CREATED_NEW_KEY);
    EXPECT_EQ(platform.RegCloseKey(key), win::ERROR_SUCCESS);
    ASSERT_EQ(platform.RegCreateKeyExA(win::HKEY_CURRENT_USER, kApp, 0, nullptr, 0, win::KEY_WRITE, nullptr, &key,
                                       &disposition),
              win::ERROR_SUCCESS);
    // The second call is the same as the first; just the disposition tells that the key was there
    // already.
    EXPECT_EQ(disposition, win::REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(platform.RegCloseKey(key), win::ERROR_SUCCESS);
}

TEST_F(Registry, QueryGivesTheSizeWithTheNulAndRefusesASmallBuffer) {
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, kApp, "RegisteredOwner", "Ann Person"), win::ERROR_SUCCESS);
    const win::HKEY key = Open(kApp, win::KEY_QUERY_VALUE);
    win::DWORD type = 0, size = 0;
    // No buffer: only the size.
    EXPECT_EQ(platform.RegQueryValueExA(key, "RegisteredOwner", nullptr, &type, nullptr, &size), win::ERROR_SUCCESS);
    // "Ann Person" has 10 characters, and its NUL makes 11.
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(type, win::REG_SZ);
    std::array<char, 255> buffer;
    // Blanks make it visible which bytes a call has written, as neither the value's first
    // character nor its NUL is one.
    buffer.fill(' ');
    // One byte less than needed: the text would fit, but not its NUL.
    size = 10;
    EXPECT_EQ(platform.RegQueryValueExA(key, "RegisteredOwner", nullptr, nullptr,
                                        reinterpret_cast<win::BYTE*>(buffer.data()), &size),
              win::ERROR_MORE_DATA);
    // The refused call still reports the size that is needed, and the blank at the start of the
    // buffer shows that no part of the text was copied.
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(buffer[0], ' ');
    // size is input as well as output and now holds 11, so it is set again to the buffer's real
    // size.
    size = 255;
    EXPECT_EQ(platform.RegQueryValueExA(key, "RegisteredOwner", nullptr, nullptr,
                                        reinterpret_cast<win::BYTE*>(buffer.data()), &size),
              win::ERROR_SUCCESS);
    EXPECT_EQ(size, 11u);
    // The length is given because a string built from the literal alone would stop at the first
    // NUL.
    EXPECT_EQ(std::string(buffer.data(), size), std::string("Ann Person\0", 11));
    EXPECT_EQ(buffer[11], ' ');  // nothing written past the value
    EXPECT_EQ(platform.RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size), win::ERROR_FILE_NOT_FOUND);
    platform.RegCloseKey(key);
}

TEST_F(Registry, TextValuesKeepTheirBytesAndGainTheirNul) {
    struct Case {
        const char* what;
        std::string stored;  // the bytes given to RegSetValueExA
        std::string read;    // what comes back, NUL included
    };
    // A NUL is added on reading only where the stored bytes do not end with one: "abc" comes back
    // as 4 bytes, and so does "abc" stored with its NUL. The last case has 8 bytes, some above
    // 0x7f, and comes back as 9, so the text is not converted on its way.
    const std::vector<Case> cases = {
        {"with its NUL", std::string("abc\0", 4), std::string("abc\0", 4)},
        {"without a NUL", "abc", std::string("abc\0", 4)},
        {"empty", "", std::string("\0", 1)},
        {"Windows-1252 bytes", "Caf\xe9 \x80\x9f\xff", std::string("Caf\xe9 \x80\x9f\xff\0", 9)},
    };
    win::HKEY key = nullptr;
    ASSERT_EQ(platform.RegCreateKeyExA(win::HKEY_CURRENT_USER, kApp, 0, nullptr, 0, win::KEY_ALL_ACCESS, nullptr, &key,
                                       nullptr),
              win::ERROR_SUCCESS);
    // All cases write the same value, so each also replaces the one before it; the empty text
    // after "abc" must leave nothing of it behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(
            platform.RegSetValueExA(key, "Value", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(c.stored.data()),
                                    static_cast<win::DWORD>(c.stored.size())),
            win::ERROR_SUCCESS);
        std::array<char, 64> buffer{};
        win::DWORD size = buffer.size();
        ASSERT_EQ(platform.RegQueryValueExA(key, "Value", nullptr, nullptr, reinterpret_cast<win::BYTE*>(buffer.data()),
                                            &size),
                  win::ERROR_SUCCESS);
        EXPECT_EQ(std::string(buffer.data(), size), c.read);
    }
    platform.RegCloseKey(key);
}

TEST_F(Registry, TheDefaultValueHasNoName) {
    // The lambda is called on the spot, which lets the handle be const although the create call
    // fills it through a pointer.
    const win::HKEY key = [&] {
        win::HKEY made = nullptr;
        EXPECT_EQ(platform.RegCreateKeyExA(win::HKEY_CURRENT_USER, kApp, 0, nullptr, 0, win::KEY_ALL_ACCESS, nullptr,
                                           &made, nullptr),
                  win::ERROR_SUCCESS);
        return made;
    }();
    const char text[] = "unnamed";
    // The value is written with a null name and read with an empty one; both must mean the same
    // value. sizeof text is 8, the seven letters and the NUL.
    ASSERT_EQ(
        platform.RegSetValueExA(key, nullptr, 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(text), sizeof text),
        win::ERROR_SUCCESS);
    win::DWORD size = 0;
    EXPECT_EQ(platform.RegQueryValueExA(key, "", nullptr, nullptr, nullptr, &size), win::ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof text);
    platform.RegCloseKey(key);
}

TEST_F(Registry, EnumerationFollowsCreationOrderAndEndsPastTheLastKey) {
    const std::string profiles = std::string(kApp) + "\\Profiles";
    // The names are chosen so that no sorting gives the same order: without case alpha would come
    // first, by bytes Mid Way would.
    for (const char* name : {"Zeta", "alpha", "Mid Way"})
        ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, profiles + "\\" + name, "Logo", "1"), win::ERROR_SUCCESS);
    EXPECT_EQ(Subkeys(platform, win::HKEY_CURRENT_USER, profiles),
              (std::vector<std::string>{"Zeta", "alpha", "Mid Way"}));

    const win::HKEY key = Open(profiles, win::KEY_ENUMERATE_SUB_KEYS);
    std::array<char, 256> name{};
    win::DWORD length = 4;  // "Zeta" needs five places with its NUL
    EXPECT_EQ(platform.RegEnumKeyExA(key, 0, name.data(), &length, nullptr, nullptr, nullptr, nullptr),
              win::ERROR_MORE_DATA);
    // Going in, length counts the place for the NUL; coming out, it does not: 5 in, 4 out.
    length = 5;
    EXPECT_EQ(platform.RegEnumKeyExA(key, 0, name.data(), &length, nullptr, nullptr, nullptr, nullptr),
              win::ERROR_SUCCESS);
    EXPECT_EQ(length, 4u);
    EXPECT_STREQ(name.data(), "Zeta");
    win::FILETIME written{};
    length = name.size();
    // Index 1 is left out, so this also asks for a key out of turn.
    EXPECT_EQ(platform.RegEnumKeyExA(key, 2, name.data(), &length, nullptr, nullptr, nullptr, &written),
              win::ERROR_SUCCESS);
    // The high half counts steps of 2^32 times 100 nanoseconds, about seven minutes, from the year
    // 1601. A real time never has 0 there.
    EXPECT_NE(written.dwHighDateTime, 0u);
    length = name.size();
    // Three keys have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(platform.RegEnumKeyExA(key, 3, name.data(), &length, nullptr, nullptr, nullptr, nullptr),
              win::ERROR_NO_MORE_ITEMS);
    platform.RegCloseKey(key);
}

// Changes of this process show at once; those of another connection from
// the next walk on, which starts at index 0.
TEST_F(Registry, EnumerationSeesChangesMadeMeanwhile) {
    const std::string profiles = std::string(kApp) + "\\Profiles";
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, profiles + "\\One", "Logo", "1"), win::ERROR_SUCCESS);
    const win::HKEY key = Open(profiles, win::KEY_READ);
    std::array<char, 256> name{};
    // Gives the name at an index, or the error as text, so that both can be compared in one line.
    // "error 259" is ERROR_NO_MORE_ITEMS.
    const auto at = [&](win::DWORD index) {
        win::DWORD length = name.size();
        const win::LONG result =
            platform.RegEnumKeyExA(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        return result == win::ERROR_SUCCESS ? std::string(name.data(), length) : "error " + std::to_string(result);
    };
    // This starts the walk; the next step adds a key before the walk goes on to index 1.
    ASSERT_EQ(at(0), "One");
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, profiles + "\\Two", "Logo", "1"), win::ERROR_SUCCESS);
    EXPECT_EQ(at(1), "Two");
    {
        platform::Platform other(temp.Config());  // a second connection to the same file
        ASSERT_EQ(SetText(other, win::HKEY_CURRENT_USER, profiles + "\\Three", "Logo", "1"), win::ERROR_SUCCESS);
        win::HKEY gone = nullptr;
        // Despite its name, this handle is that of the Profiles key, the parent through which One
        // is deleted.
        ASSERT_EQ(other.RegOpenKeyExA(win::HKEY_CURRENT_USER, profiles.c_str(), 0, win::KEY_ALL_ACCESS, &gone), 0);
        ASSERT_EQ(other.RegDeleteKeyA(gone, "One"), win::ERROR_SUCCESS);
        other.RegCloseKey(gone);
    }
    // Index 0 begins a new walk. With One deleted and Three added by the other connection, the
    // list is now Two, Three, and index 2 is past its end.
    EXPECT_EQ(at(0), "Two");
    EXPECT_EQ(at(1), "Three");
    EXPECT_EQ(at(2), "error 259");
    // Out of turn, the list is read again as well.
    EXPECT_EQ(at(1), "Three");
    platform.RegCloseKey(key);
}

TEST_F(Registry, DeletingAKeyTakesItsValuesAndSubkeysAndNothingElse) {
    const std::string profiles = std::string(kApp) + "\\Profiles";
    // Creating the deepest key makes Gone and Deeper on the way, so the deletion has three levels
    // to take.
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, profiles + "\\Gone\\Deeper\\Deepest", "A", "1"),
              win::ERROR_SUCCESS);
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, profiles + "\\Gone", "Logo", "0"), win::ERROR_SUCCESS);
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, profiles + "\\Kept", "Logo", "1"), win::ERROR_SUCCESS);
    // Opened before the deletion and kept, to be tried once its key is gone.
    const win::HKEY stale = Open(profiles + "\\Gone\\Deeper");

    const win::HKEY parent = Open(profiles);
    // The name matches in another spelling here too. The second try finds nothing, which shows
    // that the first one did remove the key.
    EXPECT_EQ(platform.RegDeleteKeyA(parent, "GONE"), win::ERROR_SUCCESS);
    EXPECT_EQ(platform.RegDeleteKeyA(parent, "Gone"), win::ERROR_FILE_NOT_FOUND);
    // An empty name would mean the parent itself, as an empty path does when opening; for deleting
    // it is refused.
    EXPECT_EQ(platform.RegDeleteKeyA(parent, ""), win::ERROR_INVALID_PARAMETER);
    platform.RegCloseKey(parent);

    EXPECT_EQ(Subkeys(platform, win::HKEY_CURRENT_USER, profiles), std::vector<std::string>{"Kept"});
    EXPECT_EQ(GetText(platform, win::HKEY_CURRENT_USER, profiles + "\\Gone", "Logo"), std::nullopt);
    EXPECT_EQ(GetText(platform, win::HKEY_CURRENT_USER, profiles + "\\Kept", "Logo"), "1");
    // A handle that outlived its key cannot bring it back.
    const char one[] = "1";
    // The length 2 is the character and its NUL. The error is one of its own, not that of a
    // missing value or a closed handle, since the handle itself is still open.
    EXPECT_EQ(platform.RegSetValueExA(stale, "A", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(one), 2),
              win::ERROR_KEY_DELETED);
    win::HKEY below = nullptr;
    EXPECT_EQ(platform.RegCreateKeyExA(stale, "New", 0, nullptr, 0, win::KEY_ALL_ACCESS, nullptr, &below, nullptr),
              win::ERROR_KEY_DELETED);
    platform.RegCloseKey(stale);
    // The same name can be made again, and starts empty.
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, profiles + "\\Gone", "Other", "x"), win::ERROR_SUCCESS);
    // Deeper was below the old key of this name; it must not turn up below the new one.
    EXPECT_TRUE(Subkeys(platform, win::HKEY_CURRENT_USER, profiles + "\\Gone").empty());
}

TEST_F(Registry, ValuesOutliveThePlatformAndTheMachineBranchIsApart) {
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, kApp, "First Run", "No"), win::ERROR_SUCCESS);
    ASSERT_EQ(SetText(platform, win::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                      "RegisteredOwner", "Ann"),
              win::ERROR_SUCCESS);
    // The fixture's Platform is still open here, so the values must already be in the file for a
    // second connection to see them.
    platform::Platform reopened(temp.Config());
    EXPECT_EQ(reopened.RegistryError(), "");
    EXPECT_EQ(GetText(reopened, win::HKEY_CURRENT_USER, kApp, "First Run"), "No");
    EXPECT_EQ(
        GetText(reopened, win::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "RegisteredOwner"),
        "Ann");
    // The same path exists below the machine's root, but it must not be found from the user's.
    EXPECT_EQ(
        GetText(reopened, win::HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion", "RegisteredOwner"),
        std::nullopt);
}

TEST_F(Registry, ANewRegistryKnowsTheRegisteredOwner) {
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    // Nothing has been written by the test yet, so the value comes from opening a new registry.
    const auto owner = GetText(platform, win::HKEY_LOCAL_MACHINE, key, "RegisteredOwner");
    ASSERT_TRUE(owner);
    // The owner's name may differ between machines, so the test asks just that there is one. The
    // organization is there but empty, which is not the same as missing.
    EXPECT_FALSE(owner->empty());
    EXPECT_EQ(GetText(platform, win::HKEY_LOCAL_MACHINE, key, "RegisteredOrganization"), "");
    // What is stored counts.
    ASSERT_EQ(SetText(platform, win::HKEY_LOCAL_MACHINE, key, "RegisteredOwner", "Ann Person"), win::ERROR_SUCCESS);
    // Opening the file again must not put the first owner back over the stored one.
    platform::Platform reopened(temp.Config());
    EXPECT_EQ(GetText(reopened, win::HKEY_LOCAL_MACHINE, key, "RegisteredOwner"), "Ann Person");
}

TEST_F(Registry, HandlesDoOnlyWhatTheyWereOpenedFor) {
    // The subkey gives the listing below something to find, so its refusal comes from the handle's
    // rights and not from an empty key.
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, std::string(kApp) + "\\Sub", "V", "1"), win::ERROR_SUCCESS);
    const win::HKEY reader = Open(kApp, win::KEY_QUERY_VALUE);
    const char one[] = "1";
    // The handle was opened for reading values alone, which allows neither setting one nor listing
    // subkeys.
    EXPECT_EQ(platform.RegSetValueExA(reader, "V", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(one), 2),
              win::ERROR_ACCESS_DENIED);
    std::array<char, 256> name{};
    win::DWORD length = name.size();
    EXPECT_EQ(platform.RegEnumKeyExA(reader, 0, name.data(), &length, nullptr, nullptr, nullptr, nullptr),
              win::ERROR_ACCESS_DENIED);
    EXPECT_EQ(platform.RegCloseKey(reader), win::ERROR_SUCCESS);
    // After the first close the handle is unknown, so closing it twice is an error and not a
    // silent success. Closing a predefined root, in contrast, succeeds.
    EXPECT_EQ(platform.RegCloseKey(reader), win::ERROR_INVALID_HANDLE);
    EXPECT_EQ(platform.RegCloseKey(win::HKEY_CURRENT_USER), win::ERROR_SUCCESS);
    EXPECT_EQ(platform.RegCloseKey(nullptr), win::ERROR_INVALID_HANDLE);
    win::DWORD size = 0;
    // The handle had the right to query while it was open, so this error comes from its being
    // closed.
    EXPECT_EQ(platform.RegQueryValueExA(reader, "V", nullptr, nullptr, nullptr, &size), win::ERROR_INVALID_HANDLE);
}

}  // namespace
