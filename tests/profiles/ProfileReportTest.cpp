// The report of a stored profile: its 23 entries for the defaults, the
// composed sentences and their variants, and the LOGO.SYS test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/Platform.h"
#include "profiles/ProfileReport.h"
#include "profiles/Profiles.h"
#include "support/ScriptedDisplay.h"
#include "support/TempDrive.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The members are built in the order they are declared, and each needs the ones before it: the
// platform reads the temporary drive's configuration, and the store takes the platform and the
// display. GoogleTest makes a new fixture object for each test, so values stored by one test are
// not seen by the next.
class ProfileReportTest : public ::testing::Test {
protected:
    // Writes straight into the profile's section instead of going through SaveProfile, so a test
    // can leave keys out or keep odd texts such as " 1 " as they are. Keys not named in values
    // keep what an earlier call stored. The write results are dropped, so a failed write would
    // show up later as a key reading as its default.
    void Store(const Pairs& values, const std::string& name = "Work") {
        for (const auto& [key, value] : values)
            (void)store.WriteStoreValue("Tarvik 95", "Profiles\\" + name, key, value);
    }
    // The report needs the files as well as the store, because the logo sentence depends on a file
    // in the root of the boot drive, here 'C'.
    std::vector<std::string> Report(const std::string& name = "Work") {
        return profiles::ProfileReport(store, platform.Files(), "Tarvik 95", name, 'C');
    }
    testsupport::TempDrive temp;
    testsupport::ScriptedDisplay display;
    platform::Platform platform{temp.Config()};
    profiles::SettingsStore store{platform, display};
};

// Headings and blank lines count as entries too. That puts the time-out sentence at entry 7, the
// "Starting Windows" sentence at 8 and the logo sentence at 16, which is index 15.
const std::vector<std::string> kDefaultReport = {
    "Boot Options:",
    "  The startup menu will not be displayed",
    "  DOS multi-boot keys (F4 and F8) are not active",
    "  Windows will not boot in \"Safe\" Mode",
    "  All boot keys (F4, F5, F6 and F8) are allowed",
    "  The default boot menu option is 1",
    "  The boot menu times out after 30 seconds",
    "  The \"Starting Windows\" message is displayed for 2 seconds",
    "",
    "GUI Options:",
    "  The system will boot to the Windows GUI",
    "  Windows is the default operating system",
    "",
    "Other Options:",
    "  DOS components will be loaded at the top of memory (high) where possible",
    "  The default startup logo will be displayed",
    "",
    "Advanced Options:",
    "  Network support will not be loaded",
    "  Double-buffering for SCSI devices is not supported",
    "  The DriveSpace device driver will be loaded",
    "  The DoubleSpace device driver will be loaded",
    "  Boot warning messages will be displayed for \"Safe\" mode",
};

// The order here does not matter, since values are stored and found by key. BootMenuDelay "30"
// gives the "30 seconds" of entry 7, and BootDelay "2" the "2 seconds" of entry 8.
const Pairs kSixteenDefaults = {
    {"BootDelay", "2"},      {"BootGUI", "1"},         {"BootSafe", "0"}, {"BootWarn", "1"},
    {"BootWin", "1"},        {"BootKeys", "1"},        {"BootMenu", "0"}, {"BootMulti", "0"},
    {"BootMenuDelay", "30"}, {"BootMenuDefault", "1"}, {"DBLSpace", "1"}, {"DRVSpace", "1"},
    {"DoubleBuffer", "0"},   {"LoadTop", "1"},         {"Logo", "1"},     {"Network", "0"},
};

TEST_F(ProfileReportTest, TheSixteenDefaultsGiveTheTwentyThreeEntries) {
    Store(kSixteenDefaults);
    // Comparing the whole vector also checks the number of entries, the headings and the blank
    // lines, which the variants below do not.
    EXPECT_EQ(kDefaultReport, Report());
}

// A section without "DoubleBuffer" or "BootMenu" describes what its load
// shows: double-buffering and the startup menu off.
TEST_F(ProfileReportTest, MissingKeysAndAMissingSectionReadAsTheLoadDefaults) {
    // The one stored key has its default value, so the section exists while the other fifteen
    // settings have to come from the defaults.
    Store({{"BootGUI", "1"}});
    EXPECT_EQ(kDefaultReport, Report());
    EXPECT_EQ(kDefaultReport, Report("Gone"));
}

// One case of the table below: the settings that are stored and the single report entry they
// should change.
struct Variant {
    const char* what;
    Pairs stored;
    std::size_t entry;  // counted from 1, as the report's table does
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Variant. Failures then show the case's name instead of a dump of the struct's bytes.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.what; }

// WithParamInterface adds the parameter to a fixture that already derives from Test. Each Variant
// runs as a test of its own with a fresh store, so its keys cannot leak into another case.
class ProfileReportVariants : public ProfileReportTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(ProfileReportVariants, ComposeTheEntry) {
    // Just the variant's own keys are stored, and the rest fall back to the defaults. "delay 0",
    // for example, relies on BootKeys reading as "1".
    Store(GetParam().stored);
    const auto report = Report();
    // A shorter report stops the test here, before the indexing below could run past its end.
    ASSERT_EQ(23u, report.size());
    EXPECT_EQ(GetParam().text, report[GetParam().entry - 1]);
}

const std::string kStarting = "  The \"Starting Windows\"";

// Switches are read as numbers with spaces ignored: " 1 " and "2" are on, while "yes" and "0x1"
// are off. Delays are read likewise, so "soon" counts as 0 and " 45 " as 45, and 1 takes the
// singular "second". The menu number is copied as text, so " 10" leaves two spaces in its
// sentence. For entry 8 the boot keys come before the delay: with BootKeys "0", delays 5 and 1
// give the same sentence, and there "1 " with its trailing space also counts as disabled.
INSTANTIATE_TEST_SUITE_P(
    Entries, ProfileReportVariants,
    ::testing::Values(
        Variant{"menu shown", {{"BootMenu", "1"}}, 2, "  The startup menu will be displayed"},
        Variant{"switch 2 is set", {{"BootMulti", "2"}}, 3, "  DOS multi-boot keys (F4 and F8) are active"},
        Variant{"switch with spaces", {{"BootSafe", " 1 "}}, 4, "  Windows will boot in \"Safe\" Mode"},
        Variant{"switch not a number", {{"BootGUI", "yes"}}, 11, "  The system boots to a DOS command prompt"},
        Variant{"switch begins with a number",
                {{"BootWin", "0x1"}},
                12,
                "  Windows is the not the default operating system"},
        Variant{"boot keys off", {{"BootKeys", "0"}}, 5, "  The boot keys F4, F5, F6 and F8 are not allowed"},
        Variant{"menu number as stored", {{"BootMenuDefault", " 10"}}, 6, "  The default boot menu option is  10"},
        Variant{"time-out 1", {{"BootMenuDelay", "1"}}, 7, "  The boot menu times out after 1 second"},
        Variant{"time-out 1 with spaces", {{"BootMenuDelay", " 1 "}}, 7, "  The boot menu times out after 1 second"},
        Variant{"time-out 0", {{"BootMenuDelay", "0"}}, 7, "  The boot menu times out immediately"},
        Variant{"time-out no digits", {{"BootMenuDelay", "soon"}}, 7, "  The boot menu times out immediately"},
        Variant{"time-out 15", {{"BootMenuDelay", " 15"}}, 7, "  The boot menu times out after 15 seconds"},
        Variant{"boot keys 0, delay 5",
                {{"BootKeys", "0"}, {"BootDelay", "5"}},
                8,
                kStarting + " message will not display because boot keys are disabled"},
        Variant{"boot keys 0, delay 1",
                {{"BootKeys", "0"}, {"BootDelay", "1"}},
                8,
                kStarting + " message will not display because boot keys are disabled"},
        Variant{"boot keys with a space",
                {{"BootKeys", "1 "}, {"BootDelay", "5"}},
                8,
                kStarting + " message will not display because boot keys are disabled"},
        Variant{
            "delay 1", {{"BootKeys", "1"}, {"BootDelay", "1"}}, 8, kStarting + " message is displayed for 1 second"},
        Variant{"delay 1 with spaces", {{"BootDelay", " 1 "}}, 8, kStarting + " message is displayed for 1 second"},
        Variant{"delay 0", {{"BootDelay", "0"}}, 8, kStarting + " message does not display"},
        Variant{"delay 45 with spaces", {{"BootDelay", " 45 "}}, 8, kStarting + " message is displayed for 45 seconds"},
        Variant{"logo off", {{"Logo", "0"}}, 16, "  No startup logo will be shown"},
        Variant{"network", {{"Network", "1"}}, 19, "  Network support will be loaded"},
        Variant{"double-buffering", {{"DoubleBuffer", "1"}}, 20, "  Double-buffering for SCSI devices is supported"},
        Variant{"no DriveSpace", {{"DRVSpace", "0"}}, 21, "  The DriveSpace device driver will not be loaded"},
        Variant{"no DoubleSpace", {{"DBLSpace", "0"}}, 22, "  The DoubleSpace device driver will not be loaded"},
        Variant{"no boot warning",
                {{"BootWarn", "0"}},
                23,
                "  Boot warning messages will not be displayed for \"Safe\" mode"},
        Variant{
            "low memory", {{"LoadTop", "0"}}, 15, "  DOS components will not be loaded at the top of memory (high)"}));

// Only an ordinary LOGO.SYS in the boot drive's root is the user's logo.
TEST_F(ProfileReportTest, TheLogoSentenceLooksForAnOrdinaryLogoSysOnTheBootDrive) {
    struct Case {
        const char* what;
        // A value of 0 is a file with no attributes set, which is different from having no file.
        std::optional<win::BYTE> logo;  // none: no LOGO.SYS
        const char* logoSwitch;
        std::string text;
    };
    const std::string user = "  A user defined startup logo will be displayed";
    const std::string standard = "  The default startup logo will be displayed";
    // Read-only and archive still leave the file ordinary, while hidden or system rules it out. In
    // the last case the file would qualify, but Logo "0" takes precedence.
    const std::vector<Case> cases = {
        {"none", std::nullopt, "1", standard},
        {"ordinary", 0, "1", user},
        {"read-only and archive", win::ATTR_READONLY | win::ATTR_ARCHIVE, "1", user},
        {"hidden", win::ATTR_HIDDEN, "1", standard},
        {"system", win::ATTR_SYSTEM, "1", standard},
        {"logo switched off", 0, "0", "  No startup logo will be shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one drive, so the file of the case before has to go first. Removing a
        // file that is not there is no error, which covers the first round.
        std::filesystem::remove(temp.Path("logo.sys"));
        // This asks whether the optional holds a value, so the "ordinary" case with attributes 0
        // still gets its file.
        if (c.logo) {
            temp.WriteFile("logo.sys", "BM");
            // If the attributes were not set, the hidden and system cases would be testing an
            // ordinary file.
            ASSERT_TRUE(temp.SetDosAttributes("logo.sys", *c.logo));
        }
        Store({{"Logo", c.logoSwitch}});
        EXPECT_EQ(c.text, Report()[15]);
    }
}

TEST_F(ProfileReportTest, TheLogoOfAnotherDriveIsNotTheBootDrives) {
    temp.MakeDrive('D');
    temp.WriteFile(temp.DriveFolder('D') / "LOGO.SYS", "BM");
    // The fixture's platform was built before drive D existed, so a second platform and store are
    // made from the configuration as it stands now.
    platform::Platform withD(temp.Config());
    profiles::SettingsStore storeD(withD, display);
    // No profile is stored, so Logo reads as on. The two calls differ just in the boot drive
    // letter, and the file on D counts for the second alone.
    EXPECT_EQ("  The default startup logo will be displayed",
              profiles::ProfileReport(storeD, withD.Files(), "Tarvik 95", "Work", 'C')[15]);
    EXPECT_EQ("  A user defined startup logo will be displayed",
              profiles::ProfileReport(storeD, withD.Files(), "Tarvik 95", "Work", 'D')[15]);
}

}  // namespace
