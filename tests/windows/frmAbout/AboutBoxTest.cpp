// The About box opened from the main window: what it reads from the
// registry's machine branch and the memory figures, its captions, where it
// opens and that it is gone after OK.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "run/WindowPlacement.h"
#include "support/ProgramRun.h"
#include "windows/frmAbout/frmAbout.h"

namespace programtest {
namespace {

// Shared by the two helpers below, so that what one removes the other can create again.
const char* const kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// What the box showed while it was open.
struct Shown {
    // Copies, because the form is unloaded by the time a test looks at them. OpenAbout fills the
    // struct by position, so the order of the fields here has to match its list.
    std::string caption, version, owner, organization, memory, resources;
    tk::Twips left = 0, top = 0;
};

// Works on a program that is already started. A test first prepares the registry, memory file,
// version or locale, then calls OpenAbout, because the box takes its figures when it opens.
class AboutBox : public StartedProgram {
protected:
    // The memory figures, in the form of /proc/meminfo.
    void SetMemInfo(const std::string& text) {
        // Beside the folder that plays drive C, not in it, so the program's drive gains no extra
        // file.
        const auto file = run.DriveFolder('C').parent_path() / "meminfo";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        // An ASSERT leaves just this helper; the calling test goes on with the failure recorded.
        ASSERT_NE(out, nullptr);
        std::fwrite(text.data(), 1, text.size(), out);
        // Closed before the platform is pointed at the file, so the buffered text is on disk when
        // it is read.
        std::fclose(out);
        run.GetPlatform().SetMemInfoFile(file);
    }
    // A registration value of the machine, as ANSI bytes.
    void SetRegistration(const char* name, const std::string& bytes) {
        platform::Platform& p = run.GetPlatform();
        win::HKEY key = nullptr;
        // Opens the key or creates it if it is gone, which lets a test call this straight after
        // RemoveCurrentVersionKey.
        ASSERT_EQ(p.RegCreateKeyExA(win::HKEY_LOCAL_MACHINE, kCurrentVersion, 0, nullptr, 0, win::KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                  win::ERROR_SUCCESS);
        // The size given for a REG_SZ value counts its terminating zero: "Org" is stored as four
        // bytes.
        const std::string data = bytes + '\0';
        EXPECT_EQ(p.RegSetValueExA(key, name, 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(data.data()),
                                   static_cast<win::DWORD>(data.size())),
                  win::ERROR_SUCCESS);
        p.RegCloseKey(key);
    }
    void RemoveCurrentVersionKey() {
        // Takes the values seeded by the platform along with the key. The key has to exist, or the
        // assertion fails.
        ASSERT_EQ(run.GetPlatform().RegDeleteKeyA(win::HKEY_LOCAL_MACHINE, kCurrentVersion), win::ERROR_SUCCESS);
    }
    // Clicks About, records the box, does what the person does in it, then
    // its OK.
    Shown OpenAbout(const std::function<void(windows::frmAbout&)>& inside = {}) {
        Shown shown;
        // Set by the handler. Without it a box that never opened would skip the checks inside the
        // handler unnoticed and leave the texts empty.
        bool opened = false;
        // Registered before the click, because the click does not return until the modal box has
        // closed. The handler refers to locals of this call, so each opening sets its own.
        run.Display().OnModal("frmAbout", [&](tk::Form& form) {
            // A cast to a reference throws std::bad_cast if the form is of another type.
            auto& about = dynamic_cast<windows::frmAbout&>(form);
            opened = true;
            shown = {about.Caption(),
                     about.lblFullVersionInfo.Caption(),
                     about.lblRegisteredOwner.Caption(),
                     about.lblRegisteredOrganization.Caption(),
                     about.lblPhysicalMemory.Caption(),
                     about.lblSystemResources.Caption(),
                     about.Left(),
                     about.Top()};
            // Runs after the texts are recorded and before OK, while the box is still loaded, so a
            // test can open further dialogs from it.
            if (inside) inside(about);
            EXPECT_TRUE(about.cmdOK.UserClick());
        });
        EXPECT_TRUE(w().cmdAbout.UserClick());
        EXPECT_TRUE(opened);
        EXPECT_EQ(w().frmAbout.IfLoaded(), nullptr) << "unloaded when it closes";
        EXPECT_TRUE(run.Display().Boxes().empty());
        return shown;
    }
};

TEST_F(AboutBox, ShowsTheVersionAndTheProductName) {
    struct Case {
        const char* version;  // none: the program's own
        const char* line;
    };
    const Case cases[] = {
        {nullptr, "Tarvik 95 V2.0.1 for Windows"},
        {"3.12.40", "Tarvik 95 V3.12.40 for Windows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The version stays set for the rest of the test, so the case that relies on the program's
        // own has to come first.
        if (c.version != nullptr) run.Program().SetAppVersion(c.version);
        const Shown shown = OpenAbout();
        EXPECT_EQ(shown.version, c.line);
        EXPECT_EQ(shown.caption, "About Tarvik 95");
    }
}

TEST_F(AboutBox, ShowsTheTotalMemoryInKilobytesAndTheFreeShare) {
    struct Case {
        const char* meminfo;
        // Decides the separator between groups of three digits: a comma for C and en_US, a full
        // stop for de_DE, a no-break space for fr_FR. 999 and 1000 lie on either side of the first
        // group.
        const char* locale;
        const char* memory;
        const char* resources;
    };
    // The share is MemAvailable over MemTotal. 65% of 33554432 is 21810380.8, so 21810381 is the
    // smallest whole figure that reaches it, and one less would show 64% if the share were cut
    // down to a whole number. In the same way 10650 is just above 65% of 16384, which is 10649.6.
    const Case cases[] = {
        {"MemTotal: 16384 kB\nMemAvailable: 10650 kB\n", "C", "16,384 KB", "65% Free"},
        {"MemTotal: 16384 kB\nMemAvailable: 16384 kB\n", "C", "16,384 KB", "100% Free"},
        // Past what the 32-bit record can hold.
        {"MemTotal: 33554432 kB\nMemAvailable: 21810381 kB\n", "C", "33,554,432 KB", "65% Free"},
        {"MemTotal: 5242880 kB\nMemAvailable: 0 kB\n", "en_US.UTF-8", "5,242,880 KB", "0% Free"},
        {"MemTotal: 33554432 kB\nMemAvailable: 33554432 kB\n", "de_DE.UTF-8", "33.554.432 KB", "100% Free"},
        {"MemTotal: 999 kB\nMemAvailable: 999 kB\n", "de_DE.UTF-8", "999 KB", "100% Free"},
        {"MemTotal: 1000 kB\nMemAvailable: 1000 kB\n", "fr_FR.UTF-8", "1\u00a0000 KB", "100% Free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.meminfo) + " in " + c.locale);
        SetMemInfo(c.meminfo);
        run.GetPlatform().SetUserLocale(c.locale);
        const Shown shown = OpenAbout();
        EXPECT_EQ(shown.memory, c.memory);
        EXPECT_EQ(shown.resources, c.resources);
    }
}

TEST(KilobytesText, RoundsToTheNearestKilobyteAndGroupsInThousands) {
    struct Case {
        std::uint64_t bytes;
        const char* separator;
        const char* text;
    };
    // Halves go up: 512 bytes are half a kilobyte and give 1, where rounding to even would give 0.
    // 1535 is still nearer to 1, and 1536, one and a half, gives 2. The last case, 2^50 bytes or
    // 2^40 KB, needs more than 32 bits even after the division.
    const Case cases[] = {
        {0, ",", "0 KB"},
        {511, ",", "0 KB"},
        {512, ",", "1 KB"},
        {1535, ",", "1 KB"},
        {1536, ",", "2 KB"},
        {999 * 1024, ",", "999 KB"},
        {1000 * 1024, ",", "1,000 KB"},
        {16777216, ",", "16,384 KB"},
        {16777216, "'", "16'384 KB"},
        {1ull << 50, ".", "1.099.511.627.776 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(windows::KilobytesText(c.bytes, c.separator), c.text);
    }
}

TEST_F(AboutBox, ShowsTheRegistrationValuesAsTheyAre) {
    struct Case {
        const char* name;
        std::string owner;  // ANSI bytes
        std::string organization;
        std::string shownOwner;  // UTF-8
        std::string shownOrganization;
    };
    // 300 characters, of which 254 are shown: the 150 a's and the first 104 b's. Two different
    // letters prove that the start is kept and not the end.
    const std::string longValue = std::string(150, 'a') + std::string(150, 'b');
    // Ampersands come back neither doubled nor merged. Bytes above 0x7F are read as Windows-1252,
    // where 0x80 is the euro sign. 254 characters fit whole, while 255 lose exactly one.
    const Case cases[] = {
        {"TenCharacters", "Jane Smith", "", "Jane Smith", ""},
        {"Ampersand", "Tom & Anne", "Smith && Sons", "Tom & Anne", "Smith && Sons"},
        {"CodePage", "Zo\xEB M\xFCller", "Caf\xE9 \x80", "Zo\u00eb M\u00fcller", "Caf\u00e9 \u20ac"},
        {"JustFits", std::string(254, 'x'), "Org", std::string(254, 'x'), "Org"},
        {"TooLong", longValue, std::string(255, 'y'), longValue.substr(0, 254), std::string(254, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are written for each case, even an empty one, since those of the case before
        // are still in the registry.
        SetRegistration("RegisteredOwner", c.owner);
        SetRegistration("RegisteredOrganization", c.organization);
        const Shown shown = OpenAbout();
        EXPECT_EQ(shown.owner, c.shownOwner);
        EXPECT_EQ(shown.organization, c.shownOrganization);
    }
}

// The platform seeds the account's full name and an empty organisation.
TEST_F(AboutBox, ShowsWhatThePlatformSeeded) {
    const Shown shown = OpenAbout();
    EXPECT_FALSE(shown.owner.empty());
    // The search begins at the last character, so spaces within the name do not count, just one at
    // its end. For an empty owner size() - 1 wraps around and nothing is found, which is why
    // emptiness is checked first.
    EXPECT_EQ(shown.owner.find(' ', shown.owner.size() - 1), std::string::npos) << "no padding of the buffer";
    EXPECT_EQ(shown.organization, "");
}

TEST_F(AboutBox, OpensWithEmptyLabelsWhereTheRegistryHasNothing) {
    {
        SCOPED_TRACE("a missing value");
        // Clears the seeded organisation too; the next call creates the key again with the owner
        // alone.
        RemoveCurrentVersionKey();
        SetRegistration("RegisteredOwner", "Jane Smith");
        const Shown shown = OpenAbout();
        EXPECT_EQ(shown.owner, "Jane Smith");
        EXPECT_EQ(shown.organization, "");
    }
    {
        SCOPED_TRACE("a missing key");
        // Relies on the block above having left the key in place, as removing a missing one fails
        // the assertion.
        RemoveCurrentVersionKey();
        const Shown shown = OpenAbout();
        EXPECT_EQ(shown.owner, "");
        EXPECT_EQ(shown.organization, "");
        // The version line does not come from this key, so it is complete even without it.
        EXPECT_EQ(shown.version, "Tarvik 95 V2.0.1 for Windows");
    }
}

TEST_F(AboutBox, ReadsTheFiguresAfreshAtEveryOpening) {
    SetMemInfo("MemTotal: 16384 kB\nMemAvailable: 16384 kB\n");
    SetRegistration("RegisteredOwner", "First Owner");
    const Shown first = OpenAbout();
    // Changed while the program keeps running: figures held over from the first opening would show
    // up below as 100% Free and the first owner again.
    SetMemInfo("MemTotal: 33554432 kB\nMemAvailable: 21810381 kB\n");
    SetRegistration("RegisteredOwner", "Second Owner");
    const Shown second = OpenAbout();
    EXPECT_EQ(first.memory, "16,384 KB");
    EXPECT_EQ(first.resources, "100% Free");
    EXPECT_EQ(first.owner, "First Owner");
    EXPECT_EQ(second.memory, "33,554,432 KB");
    EXPECT_EQ(second.resources, "65% Free");
    EXPECT_EQ(second.owner, "Second Owner");
}

TEST_F(AboutBox, OpensOverTheMainWindowAndItsDialogsOverIt) {
    // A fixed place for the main window, from which the positions expected below follow.
    w().Move(1200, 900);
    // Filled in by the handlers; a dialog that never opens leaves its text empty and fails the
    // checks at the end.
    std::string credits, disclaimer;
    tk::Rect aboutAt, creditsAt, disclaimerAt;
    const Shown shown = OpenAbout([&](windows::frmAbout& about) {
        aboutAt = about.Bounds();
        EXPECT_TRUE(about.cmdOK.IsDefault());
        // Both handlers have to be in place before the clicks further down, each of which returns
        // once its dialog has closed.
        run.Display().OnModal("frmCredits", [&](tk::Form& form) {
            auto& dialog = dynamic_cast<windows::frmCredits&>(form);
            credits = dialog.Caption();
            creditsAt = dialog.Bounds();
            EXPECT_TRUE(dialog.cmdOK.IsDefault());
            EXPECT_TRUE(dialog.cmdOK.UserClick());
        });
        run.Display().OnModal("frmDisclaimer", [&](tk::Form& form) {
            auto& dialog = dynamic_cast<windows::frmDisclaimer&>(form);
            disclaimer = dialog.Caption();
            disclaimerAt = dialog.Bounds();
            EXPECT_TRUE(dialog.cmdOK.IsDefault());
            EXPECT_TRUE(dialog.UserClose()) << "the close box, too";
        });
        EXPECT_TRUE(about.cmdCredits.UserClick());
        EXPECT_EQ(about.frmCredits.IfLoaded(), nullptr);
        EXPECT_TRUE(about.cmdDisclaimer.UserClick());
        EXPECT_EQ(about.frmDisclaimer.IfLoaded(), nullptr);
        EXPECT_TRUE(about.IsLoaded()) << "back in the About box";
    });
    // Outer sizes from the client areas; centred over the opener, halves to even.
    EXPECT_EQ(aboutAt, (tk::Rect{1358, 1800, 5175, 4230}));
    // Centred over the About box: (5175 - 4065) / 2 + 1358 = 1913 across and (4230 - 3510) / 2 +
    // 1800 = 2160 down.
    EXPECT_EQ(creditsAt, (tk::Rect{1913, 2160, 4065, 3510}));
    // Both middles fall on a half: 1770.5 goes to 1770 and 2842.5 to 2842, the even neighbours.
    EXPECT_EQ(disclaimerAt, (tk::Rect{1770, 2842, 4350, 2145}));
    EXPECT_EQ(credits, "Tarvik 95 Credits");
    EXPECT_EQ(disclaimer, "Tarvik 95 Disclaimer");
    EXPECT_EQ(shown.caption, "About Tarvik 95");
}

}  // namespace
}  // namespace programtest
