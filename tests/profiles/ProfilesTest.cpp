// A profile in the store: the sixteen keys as saved, read back with the
// load's defaults, and deleted after the question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "msdossys/OptionsTable.h"
#include "platform/system/Platform.h"
#include "profiles/Profiles.h"
#include "support/SampleDrive.h"
#include "support/ScriptedDisplay.h"
#include "support/TempDrive.h"

namespace {

using msdossys::MsdosSysValues;

// The store depends on the platform, and the platform on the temporary drive, so the order of the
// members below is also the order in which they must be built.
class ProfilesTest : public ::testing::Test {
protected:
    std::string Stored(const std::string& name, const std::string& key) {
        return store.ReadStoreValue("Tarvik 95", profiles::ProfileSection(name), key, "<none>");
    }

    testsupport::TempDrive temp;
    testsupport::ScriptedDisplay display;
    platform::Platform platform{temp.Config()};
    profiles::SettingsStore store{platform, display};
};

TEST_F(ProfilesTest, ASaveWritesTheSixteenKeysWithoutSurroundingSpaces) {
    MsdosSysValues values;
    // Alternating "0" and "1" makes neighbouring options differ, so a value saved under the key
    // next to its own is noticed.
    for (std::size_t i = 0; i < values.options.size(); ++i) values.options[i] = std::to_string(i % 2);
    values["BootDelay"] = " 5 ";
    values["BootMenuDelay"] = "12 ";
    values["BootMenuDefault"] = " 3";
    values["WinDir"] = "C:\\WINDOWS";
    (void)profiles::SaveProfile(store, "Tarvik 95", "Work", values);

    // The options of the values and kOptions run in the same order, so index i gives both the
    // value and its key.
    for (std::size_t i = 0; i < msdossys::kOptions.size(); ++i) {
        const std::string key = msdossys::kOptions[i].key;
        // This passes over BootDelay and BootMenuDelay. They were given surrounding spaces above,
        // so their stored text differs from the value in memory; they are checked after the loop,
        // as is BootMenuDefault.
        if (key.find("Boot") == 0 && key.find("Delay") != std::string::npos) continue;
        if (key == "BootMenuDefault") continue;
        EXPECT_EQ(values.options[i], Stored("Work", key)) << key;
    }
    EXPECT_EQ("5", Stored("Work", "BootDelay"));
    EXPECT_EQ("12", Stored("Work", "BootMenuDelay"));
    EXPECT_EQ("3", Stored("Work", "BootMenuDefault"));
    EXPECT_EQ("<none>", Stored("Work", "WinDir")) << "a profile holds no paths";
    EXPECT_EQ(profiles::ReadProfile(store, "Tarvik 95", "work").options[1], values.options[1])
        << "names match without regard to case";
}

TEST_F(ProfilesTest, MissingKeysAndAMissingSectionReadAsMsdosSysDefaults) {
    (void)store.WriteStoreValue("Tarvik 95", "Profiles\\Partial", "BootGUI", "0");
    const MsdosSysValues partial = profiles::ReadProfile(store, "Tarvik 95", "Partial");
    const MsdosSysValues none = profiles::ReadProfile(store, "Tarvik 95", "Nowhere");
    for (const auto& [key, value] : testsupport::kWindowsDefaults) {
        SCOPED_TRACE(key);
        EXPECT_EQ(none[key], value);
        // BootGUI is the one key stored in the partial profile; its neighbours must still read as
        // their defaults.
        EXPECT_EQ(partial[key], key == "BootGUI" ? "0" : value);
    }
    // These two are checked against literals as well, so they hold whatever the sample table
    // contains.
    EXPECT_EQ("0", none["DoubleBuffer"]);
    EXPECT_EQ("0", none["BootMenu"]);
}

TEST_F(ProfilesTest, DeleteAsksWithYesTheDefaultAndDeletesOnlyOnYes) {
    struct Case {
        int answer;
        bool kept;
    };
    // Saving again in each round gives the "Yes" round a profile to delete, whatever the round
    // before did.
    for (const Case c : {Case{tk::vbNo, true}, Case{tk::vbYes, false}}) {
        SCOPED_TRACE(c.answer);
        // Without this the second round would find two boxes, and Boxes()[0] would be the question
        // of the first.
        display.ClearBoxes();
        (void)profiles::SaveProfile(store, "Tarvik 95", "Games", MsdosSysValues{{"BootGUI", "0"}});
        // The answer has to be queued before DeleteProfile runs, since the question is asked and
        // answered inside that call.
        display.AnswerNext(c.answer);
        (void)profiles::DeleteProfile(store, display, "Tarvik 95", "Games");
        ASSERT_EQ(1u, display.Boxes().size());
        EXPECT_EQ("Do you really want to delete the profile:\r\n\r\n\"Games\"?\r\n\r\n", display.Boxes()[0].text);
        // vbYesNo is 4 and vbQuestion is 32. No default-button flag is added, so the first button,
        // Yes, is the default.
        EXPECT_EQ(tk::vbYesNo + tk::vbQuestion, display.Boxes()[0].code) << "36: Yes is the default button";
        EXPECT_EQ("Delete Profile", display.Boxes()[0].title);
        EXPECT_EQ(c.kept ? "0" : "<none>", Stored("Games", "BootGUI"));
        EXPECT_EQ(c.kept, !store.EnumProfileNames().empty());
    }
}

TEST_F(ProfilesTest, AnEmptyNameAsksNothingAndDeletesNothing) {
    (void)profiles::SaveProfile(store, "Tarvik 95", "Games", MsdosSysValues{});
    (void)profiles::DeleteProfile(store, display, "Tarvik 95", "");
    // No answer was queued either: an empty name returns before the question.
    EXPECT_TRUE(display.Boxes().empty());
    EXPECT_EQ(std::vector<std::string>{"Games"}, store.EnumProfileNames());
}

// A backslash separates levels of registry keys, so "Work\Home" would name a key inside another
// profile. An empty result means the name is accepted.
TEST_F(ProfilesTest, OnlyANameWithABackslashIsRefused) {
    EXPECT_EQ("A profile name cannot contain \"\\\".", profiles::ProfileNameProblem("Work\\Home"));
    EXPECT_EQ("A profile name cannot contain \"\\\".", profiles::ProfileNameProblem("\\"));
    // The empty name passes this check too, as it looks for the backslash alone; DeleteProfile
    // deals with an empty name itself.
    for (const char* fine : {"Work", "Work / Home", "Ärger & Co.", ""}) {
        EXPECT_EQ("", profiles::ProfileNameProblem(fine)) << fine;
    }
}

// The database itself refuses one value part of the way through (a trigger
// put in by the sqlite3 tool): the save keeps nothing of it, for a new
// profile and for one saved before.
TEST_F(ProfilesTest, ASaveThatFailsHalfWayLeavesNoProfileWithOnlySomeValues) {
    // The profile saved first holds "1" throughout and the failing save brings "0" throughout, so
    // a single "0" found in "Home" would show a partly kept save.
    MsdosSysValues before;
    for (auto& option : before.options) option = "1";
    ASSERT_TRUE(profiles::SaveProfile(store, "Tarvik 95", "Home", before));
    // The trigger aborts the insert of the row whose folded name is "bootmenu", whichever profile
    // it belongs to. Other keys are accepted, so those written before it have to be rolled back by
    // the save.
    const std::string trigger =
        "sqlite3 '" + temp.RegistryFile().string() +
        "' \"CREATE TRIGGER refuse BEFORE INSERT ON vals WHEN NEW.folded = CAST('bootmenu' AS BLOB) "
        "BEGIN SELECT RAISE(ABORT, 'refused on purpose'); END\"";
    // This needs the sqlite3 command on the path. If it failed, no trigger would exist and the
    // saves below would succeed.
    ASSERT_EQ(std::system(trigger.c_str()), 0);
    MsdosSysValues after;
    for (auto& option : after.options) option = "0";
    for (const char* name : {"Work", "Home"})
        EXPECT_FALSE(profiles::SaveProfile(store, "Tarvik 95", name, after)) << name << ": the failure is returned";
    ASSERT_EQ(1u, display.Boxes().size()) << "the failure is told, once per run";
    EXPECT_EQ(tk::vbCritical, display.Boxes()[0].code);
    // "Work" must not remain even as an empty section, because it would then be listed as a
    // profile.
    EXPECT_EQ(std::vector<std::string>{"Home"}, store.EnumProfileNames());
    for (const msdossys::Option& option : msdossys::kOptions) {
        const char* key = option.key;
        SCOPED_TRACE(key);
        EXPECT_EQ("<none>", Stored("Work", key));
        EXPECT_EQ("1", Stored("Home", key));
    }
}

}  // namespace
