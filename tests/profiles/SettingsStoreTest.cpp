/*
 * Checks that the settings store keeps texts in a registry on a temporary drive, and that it
 * reads, lists and deletes them by name. The fixture opens a platform and then a store over it,
 * while message boxes go to a scripted display where they can be counted and answered. Some tests
 * go round the store and use the registry calls directly, to see the bytes beneath or to plant a
 * value the store would not write. A derived fixture puts a damaged registry file in place before
 * opening. With that file, reads give the caller's default, while writes and deletions return a
 * reason and a box is shown once per store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Platform.h"
#include "profiles/Profiles.h"
#include "profiles/SettingsStore.h"
#include "support/ScriptedDisplay.h"
#include "support/TempDrive.h"

namespace {

using profiles::SettingsStore;

// Application and section follow this path under HKEY_CURRENT_USER, as in "Software\Program
// Settings\Tarvik 95\Settings".
constexpr const char* kRoot = "Software\\Program Settings";

// Platform and store are held by pointer so that a derived fixture can prepare the drive before
// they are opened. The store is declared last and is therefore destroyed before the platform it
// refers to.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Lets a test put a file in the registry's place before the platform opens it.
    void Open() {
        // The platform comes first, since the store is built on it.
        platform = std::make_unique<platform::Platform>(temp.Config());
        store = std::make_unique<SettingsStore>(*platform, display);
    }
    void SetUp() override { Open(); }

    // The marker "<default>" is not stored by any test, so getting it back means the value was not
    // found or could not be read.
    std::string Read(const std::string& application, const std::string& section, const std::string& key) {
        return store->ReadStoreValue(application, section, key, "<default>");
    }
    // Opens the key for reading and does not create it, so the check leaves the registry as it
    // was.
    bool KeyExists(const std::string& path) {
        win::HKEY key = nullptr;
        const bool found =
            platform->RegOpenKeyExA(win::HKEY_CURRENT_USER, path.c_str(), 0, win::KEY_READ, &key) == win::ERROR_SUCCESS;
        platform->RegCloseKey(key);
        return found;
    }
    // Sorting keeps the tests from depending on the order in which the registry lists its keys.
    std::vector<std::string> SortedProfileNames() {
        auto names = store->EnumProfileNames();
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDrive temp;
    testsupport::ScriptedDisplay display;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<SettingsStore> store;
};

TEST_F(SettingsStoreTest, NothingStoredGivesEveryDefaultAndCreatesNothing) {
    struct Case {
        const char* key;
        const char* defaultValue;
    };
    for (const Case& c : {Case{"First Run", "Yes"}, Case{"Boot Drive", "C"}, Case{"Show Instant Help", "1"},
                          Case{"Top", "0"}, Case{"Left", "0"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.defaultValue, store->ReadStoreValue("Tarvik 95", "Settings", c.key, c.defaultValue));
    }
    EXPECT_EQ("<default>", Read("Tarvik 95", "Profiles\\Work", "BootGUI"));
    EXPECT_EQ("<default>", Read("Tarvik 95\\Profiles", "Work", "BootGUI"));
    EXPECT_TRUE(store->EnumProfileNames().empty());
    // Even the root key must be missing: reading and listing may open keys but must not create
    // them.
    EXPECT_FALSE(KeyExists(kRoot));
    EXPECT_TRUE(display.Boxes().empty());
}

TEST_F(SettingsStoreTest, AWriteIsReadBackAndReplacesEarlierData) {
    (void)store->WriteStoreValue("Tarvik 95", "Settings", "Boot Drive", "D");
    EXPECT_EQ("D", Read("Tarvik 95", "Settings", "Boot Drive"));
    (void)store->WriteStoreValue("Tarvik 95", "Settings", "Boot Drive", "E");
    EXPECT_EQ("E", Read("Tarvik 95", "Settings", "Boot Drive"));
    // A write must touch neither another value of the same section nor the same section of another
    // application.
    EXPECT_EQ("<default>", Read("Tarvik 95", "Settings", "First Run"));
    EXPECT_EQ("<default>", Read("Other App", "Settings", "Boot Drive"));
    EXPECT_TRUE(KeyExists(std::string(kRoot) + "\\Tarvik 95\\Settings"));
    EXPECT_TRUE(display.Boxes().empty());
}

TEST_F(SettingsStoreTest, AnEmptyStoredTextReadsEmptyNotDefault) {
    (void)store->WriteStoreValue("Tarvik 95", "Settings", "First Run", "");
    // The default "Yes" differs from the stored text, so a store that took empty for missing would
    // be caught.
    EXPECT_EQ("", store->ReadStoreValue("Tarvik 95", "Settings", "First Run", "Yes"));
}

TEST_F(SettingsStoreTest, TextsOfAnyLengthAndCodePageComeBackAsWritten) {
    // The texts cover accented letters, lengths beyond a 255-character buffer, and spaces at both
    // ends that must survive. The third is 1002 bytes in UTF-8 but 1001 in the ANSI code page, so
    // its length changes on the way in and again on the way out.
    const std::vector<std::string> texts = {"Fen\xC3\xAAtres \xC3\xA0 l'ouest", std::string(300, 'x'),
                                            std::string(1000, 'y') + "\xC3\xA9", " spaced "};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        (void)store->WriteStoreValue("Tarvik 95", "Settings", "Text", text);
        EXPECT_EQ(text, Read("Tarvik 95", "Settings", "Text"));
    }
}

// Callers pass UTF-8, while the registry holds one byte per accented letter. The value is
// therefore read with the registry calls themselves, as a round trip through the store would hide
// a missing conversion.
TEST_F(SettingsStoreTest, TheRegistryHoldsTheAnsiCodePage) {
    (void)store->WriteStoreValue("Tarvik 95", "Profiles\\Caf\xC3\xA9", "WinDir", "C:\\Fen\xC3\xAAtres");
    win::HKEY key = nullptr;
    // The key is looked up with the single byte E9, where the write above passed the two bytes C3
    // A9.
    const std::string path = std::string(kRoot) + "\\Tarvik 95\\Profiles\\Caf\xE9";
    ASSERT_EQ(win::ERROR_SUCCESS,
              platform->RegOpenKeyExA(win::HKEY_CURRENT_USER, path.c_str(), 0, win::KEY_READ, &key));
    char data[64] = {};
    // The size goes in as the room in the buffer and comes back as the length of the data. The
    // buffer starts zeroed, so the text compared below ends properly.
    win::DWORD type = 0, size = sizeof data;
    EXPECT_EQ(win::ERROR_SUCCESS,
              platform->RegQueryValueExA(key, "WinDir", nullptr, &type, reinterpret_cast<win::BYTE*>(data), &size));
    platform->RegCloseKey(key);
    EXPECT_EQ(win::REG_SZ, type);
    EXPECT_STREQ("C:\\Fen\xEAtres", data);
    // Listing converts the other way and gives the name back in UTF-8.
    EXPECT_EQ((std::vector<std::string>{"Caf\xC3\xA9"}), store->EnumProfileNames());
}

// Application and section are joined with a backslash, so "Tarvik 95" with "Profiles\Work" and
// "Tarvik 95\Profiles" with "Work" give the same path.
TEST_F(SettingsStoreTest, BothSpellingsOfAProfileSectionReachTheSameKey) {
    (void)store->WriteStoreValue("Tarvik 95", "Profiles\\Work", "BootGUI", "0");
    EXPECT_EQ("0", Read("Tarvik 95\\Profiles", "Work", "BootGUI"));
    (void)store->WriteStoreValue("Tarvik 95\\Profiles", "Work", "Logo", "1");
    EXPECT_EQ("1", Read("Tarvik 95", "Profiles\\Work", "Logo"));
    EXPECT_EQ((std::vector<std::string>{"Work"}), store->EnumProfileNames());
}

TEST_F(SettingsStoreTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    (void)store->WriteStoreValue("Tarvik 95", "Profiles\\Work Day", "BootGUI", "0");
    (void)store->WriteStoreValue("TARVIK 95", "profiles\\WORK DAY", "bootgui", "1");
    // The second write replaced the value "0" through a different spelling and did not add a
    // second value beside it.
    EXPECT_EQ("1", Read("Tarvik 95", "Profiles\\Work Day", "BootGUI"));
    EXPECT_EQ("1", Read("tarvik 95\\PROFILES", "work day", "BOOTGUI"));
    // The later "WORK DAY" does not rename the key that was created as "Work Day".
    EXPECT_EQ((std::vector<std::string>{"Work Day"}), store->EnumProfileNames());
}

TEST_F(SettingsStoreTest, EnumerationListsEveryProfileOnce) {
    // Two values per profile would reveal a listing that goes by values instead of sections, since
    // each name would then appear twice.
    for (const char* name : {"Games", "Work", "Safe Mode", "Dual Boot"}) {
        (void)store->WriteStoreValue("Tarvik 95", std::string("Profiles\\") + name, "BootGUI", "1");
        (void)store->WriteStoreValue("Tarvik 95", std::string("Profiles\\") + name, "Logo", "0");
    }
    (void)store->WriteStoreValue("Tarvik 95", "Settings", "Boot Drive", "C");
    (void)store->WriteStoreValue("Other App", "Profiles\\Elsewhere", "Key", "1");
    // "Settings" lies beside Profiles and not inside it, and "Elsewhere" belongs to another
    // application, so neither is listed.
    EXPECT_EQ((std::vector<std::string>{"Dual Boot", "Games", "Safe Mode", "Work"}), SortedProfileNames());
}

TEST_F(SettingsStoreTest, DeletionRemovesOneSectionWithItsValues) {
    for (const char* name : {"Games", "Work"})
        (void)store->WriteStoreValue("Tarvik 95", std::string("Profiles\\") + name, "Logo", "0");
    (void)store->DeleteStoreSection("Tarvik 95", "Profiles\\games");
    // The deletion asked for "games" and removed the section saved as "Games", as names match
    // without regard to case here too.
    EXPECT_EQ((std::vector<std::string>{"Work"}), store->EnumProfileNames());
    EXPECT_EQ("<default>", Read("Tarvik 95", "Profiles\\Games", "Logo"));
    EXPECT_EQ("0", Read("Tarvik 95", "Profiles\\Work", "Logo"));
    // Saved again under the name, the profile starts empty.
    (void)store->WriteStoreValue("Tarvik 95", "Profiles\\Games", "BootGUI", "1");
    // Logo was stored before the deletion, so finding it here would mean that the old values had
    // outlived their section.
    EXPECT_EQ("<default>", Read("Tarvik 95", "Profiles\\Games", "Logo"));
    // A section already gone is no failure.
    (void)store->DeleteStoreSection("Tarvik 95", "Profiles\\Never Saved");
    EXPECT_TRUE(display.Boxes().empty());
}

TEST_F(SettingsStoreTest, ASectionWithoutANameOfItsOwnIsNeverDeleted) {
    for (const char* name : {"Games", "Work"})
        (void)store->WriteStoreValue("Tarvik 95", std::string("Profiles\\") + name, "Logo", "0");
    (void)store->WriteStoreValue("Tarvik 95", "Settings", "Boot Drive", "D");
    // Each of these has an empty part, or is empty altogether. Joined to the application,
    // "Profiles\" could come down to the key that holds all the profiles, and "" to the
    // application's own key, so a deletion would take far more than one section.
    for (const char* section : {"Profiles\\", "Profiles\\\\Games", "\\Profiles", "", "\\"}) {
        SCOPED_TRACE(section);
        (void)store->DeleteStoreSection("Tarvik 95", section);
        // Checked after each attempt, so the trace names the section that did the damage.
        EXPECT_EQ((std::vector<std::string>{"Games", "Work"}), SortedProfileNames());
        EXPECT_EQ("D", Read("Tarvik 95", "Settings", "Boot Drive"));
    }
}

TEST_F(SettingsStoreTest, AValueThatIsNotTextReadsAsTheDefault) {
    (void)store->WriteStoreValue("Tarvik 95", "Settings", "Top", "120");
    win::HKEY key = nullptr;
    const std::string path = std::string(kRoot) + "\\Tarvik 95\\Settings";
    // Full access is needed because a value is set through this handle; the other tests open keys
    // for reading alone.
    ASSERT_EQ(win::ERROR_SUCCESS,
              platform->RegOpenKeyExA(win::HKEY_CURRENT_USER, path.c_str(), 0, win::KEY_ALL_ACCESS, &key));
    const win::DWORD number = 7;
    // The store writes texts, so a number can be put there just through the registry call itself.
    const win::LONG set = platform->RegSetValueExA(key, "Left", 0, 4 /* REG_DWORD */,
                                                   reinterpret_cast<const win::BYTE*>(&number), sizeof number);
    platform->RegCloseKey(key);
    // A registry that refuses numbers cannot hold such a value, and the test is then skipped
    // instead of failed. The key is already closed at this point.
    if (set != win::ERROR_SUCCESS) GTEST_SKIP() << "the registry keeps only text";
    EXPECT_EQ("0", store->ReadStoreValue("Tarvik 95", "Settings", "Left", "0"));
    // The number beside it must not keep the text value "Top" from being read.
    EXPECT_EQ("120", store->ReadStoreValue("Tarvik 95", "Settings", "Top", "0"));
}

// A registry file that is not a database: every registry call fails.
class BrokenSettingsStoreTest : public SettingsStoreTest {
protected:
    // The file has to be in place before the platform opens the registry, so this does not call
    // the base SetUp, which would open it at once.
    void SetUp() override {
        temp.WriteFile(temp.RegistryFile(), kNotADatabase);
        Open();
    }
    // Kept as a constant so that a test can later compare the file with exactly what was written.
    static constexpr const char* kNotADatabase = "this is not a registry\n";
};

TEST_F(BrokenSettingsStoreTest, AFailedWriteIsToldOncePerRun) {
    (void)store->WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    (void)store->WriteStoreValue("Tarvik 95", "Settings", "Boot Drive", "D");
    (void)store->DeleteStoreSection("Tarvik 95", "Profiles\\Work");
    // Two writes and one deletion have failed by now, and they share a single box.
    ASSERT_EQ(1u, display.Boxes().size());
    const auto& box = display.Boxes()[0];
    EXPECT_EQ(tk::vbCritical, box.code);
    EXPECT_EQ("Tarvik 95", box.title);
    // Finding the sentence at position 0 means the text begins with it; the reason follows.
    EXPECT_EQ(0u, box.text.find("The settings of Tarvik 95 could not be saved.")) << box.text;
    EXPECT_NE(std::string::npos, box.text.find("damaged")) << box.text;
    // Reads go on giving the defaults, and the file is left as it was.
    EXPECT_EQ("Yes", store->ReadStoreValue("Tarvik 95", "Settings", "First Run", "Yes"));
    EXPECT_TRUE(store->EnumProfileNames().empty());
    // A failed write must not replace or repair the damaged file, so its content is compared in
    // full.
    EXPECT_EQ(kNotADatabase, temp.ReadFile(temp.RegistryFile()));
}

// No write comes first here, so the box can come just from a deletion. The second deletion shows
// that it, too, is told once.
TEST_F(BrokenSettingsStoreTest, AFailedDeletionIsToldToo) {
    (void)store->DeleteStoreSection("Tarvik 95", "Profiles\\Work");
    (void)store->DeleteStoreSection("Tarvik 95", "Profiles\\Games");
    ASSERT_EQ(1u, display.Boxes().size());
    EXPECT_EQ(tk::vbCritical, display.Boxes()[0].code);
}

// Told once, but every failure is returned with its reason, and a profile's
// save and delete say what became of them.
TEST_F(BrokenSettingsStoreTest, EveryFailureIsReturnedWithItsReason) {
    const tk::Result<void> first = store->WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    const tk::Result<void> second = store->WriteStoreValue("Tarvik 95", "Settings", "Top", "1");
    const tk::Result<void> saved = profiles::SaveProfile(*store, "Tarvik 95", "Work", msdossys::MsdosSysValues{});
    // The question is still asked although the registry cannot be used, and without "Yes" the
    // deletion would end as declined and not as failed.
    display.AnswerNext(tk::vbYes);
    const auto deleted = profiles::DeleteProfile(*store, display, "Tarvik 95", "Work");
    // The deletion's result carries an outcome and has a different type, so it cannot join this
    // list and is checked after the loop.
    for (const tk::Result<void>* failed : {&first, &second, &saved}) {
        ASSERT_FALSE(*failed);
        // The space after the full stop matters: it shows that a reason follows the fixed
        // sentence.
        EXPECT_EQ(0u, failed->reason().find("The settings of Tarvik 95 could not be saved. ")) << failed->reason();
        EXPECT_NE(std::string::npos, failed->reason().find("damaged")) << failed->reason();
    }
    ASSERT_FALSE(deleted);
    EXPECT_EQ(0u, deleted.reason().find("The settings of Tarvik 95 could not be saved.")) << deleted.reason();
}

TEST_F(SettingsStoreTest, AProfileDeletionSaysWhetherItWasDeleted) {
    struct Case {
        const char* name;
        int answer;  // 0: no question is asked
        profiles::ProfileDeletion outcome;
    };
    // The outcome tells a refusal from a deletion, and both count as success. An empty name is
    // reported as declined without a question, and the saved "Work" stays.
    for (const Case& c : {Case{"Work", tk::vbNo, profiles::ProfileDeletion::Declined},
                          Case{"Work", tk::vbYes, profiles::ProfileDeletion::Deleted},
                          Case{"", 0, profiles::ProfileDeletion::Declined}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.answer));
        // Saved anew in each round, because the "Yes" round deletes it and the round after expects
        // it to be there.
        ASSERT_TRUE(profiles::SaveProfile(*store, "Tarvik 95", "Work", msdossys::MsdosSysValues{}));
        // An answer is queued just where a question will come; one left over would be there for a
        // later question.
        if (c.answer != 0) display.AnswerNext(c.answer);
        const auto deleted = profiles::DeleteProfile(*store, display, "Tarvik 95", c.name);
        // Stops before the outcome is read from a result that holds a failure instead.
        ASSERT_TRUE(deleted);
        EXPECT_EQ(c.outcome, *deleted);
        EXPECT_EQ(c.outcome == profiles::ProfileDeletion::Deleted, store->EnumProfileNames().empty());
    }
}

// Once per run: a new store, as a new run makes, tells it again.
TEST_F(BrokenSettingsStoreTest, ANewRunTellsItAgain) {
    (void)store->WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    // Platform and display are the same as before, so the new store alone makes the difference:
    // what has been told is remembered per store.
    SettingsStore nextRun(*platform, display);
    (void)nextRun.WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    EXPECT_EQ(2u, display.Boxes().size());
}

}  // namespace
