// Loading a stored profile into the main window: the conversions of the
// stored texts, the change handling each value goes through, the message,
// and a value a check box cannot show.
#include <gtest/gtest.h>

#include "msdossys/OptionsTable.h"
#include "support/ProfilesPage.h"

namespace programtest {
namespace {

class ProfileLoad : public ProfilesPage {
protected:
    // Stores the profile, selects it on the page and presses Load.
    void Load(const StoredPairs& values, const std::string& name = "Work") {
        Store(name, values);
        ToProfiles();
        Select(name);
        run.Display().ClearBoxes();
        ASSERT_TRUE(w().cmdLoadProfile.UserClick());
    }
    void ExpectLoadedMessage(const std::string& name = "Work") {
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ("Profile \"" + name + "\" has been loaded", Boxes().back().text);
        EXPECT_EQ(tk::vbExclamation, Boxes().back().code);
        EXPECT_EQ("Profile Loaded", Boxes().back().title);
    }
};

struct Conversion {
    const char* what;
    StoredPairs stored;
    std::string bootDelay, bootMenuDelay, menuNumber;
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << c.what; }

class ProfileLoadConversions : public ProfileLoad, public ::testing::WithParamInterface<Conversion> {};

TEST_P(ProfileLoadConversions, PlaceTheStoredTexts) {
    Load(GetParam().stored);
    EXPECT_EQ(GetParam().bootDelay, w().txtBootDelay.Text());
    EXPECT_EQ(GetParam().bootMenuDelay, w().txtBootMenuDelay.Text());
    EXPECT_EQ(GetParam().menuNumber, w().lblBootMenuDefault.Caption());
    ExpectLoadedMessage();
    EXPECT_TRUE(w().cmdApply.Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProfileLoadConversions,
    ::testing::Values(
        Conversion{
            "as stored", {{"BootDelay", "7"}, {"BootMenuDelay", "12"}, {"BootMenuDefault", "3"}}, "7", "12", "3"},
        Conversion{"150 held to 99", {{"BootDelay", "150"}}, "99", "30", "1"},
        Conversion{"45 held to 30", {{"BootMenuDelay", "45"}}, "2", "30", "1"},
        Conversion{"no digits give 0", {{"BootDelay", "soon"}, {"BootMenuDelay", "x9"}}, "0", "0", "1"},
        Conversion{"the number a text begins with", {{"BootDelay", " 8 s"}}, "8", "30", "1"},
        Conversion{"menu number 0 gives 1", {{"BootMenuDefault", "0"}}, "2", "30", "1"},
        Conversion{"empty menu number gives 1", {{"BootMenuDefault", ""}}, "2", "30", "1"},
        Conversion{"menu number after a space gives 1", {{"BootMenuDefault", " 4"}}, "2", "30", "1"},
        Conversion{"10 stays 10: texts compared", {{"BootMenuDefault", "10"}}, "2", "30", "10"}));

TEST_F(ProfileLoad, TheDelaysMoveTheirSpinArrows) {
    Load({{"BootDelay", "150"}, {"BootMenuDelay", "12"}});
    EXPECT_EQ(99, w().vscBootDelay.Value());
    EXPECT_EQ(12, w().vscBootMenuDelay.Value());
}

// The typical drive has boot keys on; a profile without them disables the
// delay, and so does one loaded while the box is clear already.
TEST_F(ProfileLoad, BootKeysOffDisablesTheBootDelayEvenWhenAlreadyClear) {
    for (const bool alreadyClear : {false, true}) {
        SCOPED_TRACE(alreadyClear ? "already clear" : "ticked before");
        if (alreadyClear) {
            ASSERT_EQ(tk::vbUnchecked, w().chkBootKeys.Value());
            w().lblBootDelay.SetEnabled(true);
            w().txtBootDelay.SetEnabled(true);
        }
        Load({{"BootKeys", "0"}});
        EXPECT_EQ(tk::vbUnchecked, w().chkBootKeys.Value());
        EXPECT_FALSE(w().lblBootDelay.Enabled());
        EXPECT_FALSE(w().txtBootDelay.Enabled());
    }
    Load({{"BootKeys", "1"}});
    EXPECT_TRUE(w().lblBootDelay.Enabled());
    EXPECT_TRUE(w().txtBootDelay.Enabled());
}

TEST_F(ProfileLoad, EqualValuesStillShowTheMessageAndEnableApply) {
    ToProfiles();
    SaveAs("Same");
    ASSERT_FALSE(w().cmdApply.Enabled());
    Select("Same");
    ASSERT_TRUE(w().cmdLoadProfile.UserClick());
    ASSERT_EQ(1u, Boxes().size());
    ExpectLoadedMessage("Same");
    EXPECT_TRUE(w().cmdApply.Enabled());
    EXPECT_TRUE(run.Program().SettingsChanged());
    EXPECT_EQ("Same", w().lstProfiles.Text()) << "the selection stays";
}

// Each control's own handling runs only for a value that differs.
TEST_F(ProfileLoad, EqualValuesRunNoChangeHandler) {
    ToProfiles();
    SaveAs("Same");
    Select("Same");
    for (const msdossys::Option& option : msdossys::kOptions) {
        if (tk::CheckBox* box = w().OptionCheckBox(option.key))
            box->Click = [key = option.key] { ADD_FAILURE() << key << "'s Click ran"; };
    }
    for (tk::TextBox* delay : {&w().txtBootDelay, &w().txtBootMenuDelay})
        delay->Change = [delay] { ADD_FAILURE() << delay->Name() << "'s Change ran"; };
    ASSERT_TRUE(w().cmdLoadProfile.UserClick());
    ExpectLoadedMessage("Same");
    EXPECT_TRUE(w().cmdApply.Enabled());
}

TEST_F(ProfileLoad, AMissingSectionLoadsEveryDefault) {
    Store("Gone", {{"BootGUI", "0"}});
    ToProfiles();
    Select("Gone");
    (void)run.Program().Store().DeleteStoreSection("Tarvik 95", "Profiles\\Gone");
    ASSERT_TRUE(w().cmdLoadProfile.UserClick());
    const msdossys::MsdosSysValues shown = w().ShownValues();
    for (const auto& [key, value] : testsupport::kWindowsDefaults) EXPECT_EQ(value, shown[key]) << key;
    ExpectLoadedMessage("Gone");
}

// The network switch, set last, marks the change but keeps the stored
// number; the list is filled for the loaded setting.
TEST_F(ProfileLoad, TheNetworkSettingKeepsTheStoredMenuNumber) {
    ASSERT_EQ(tk::vbChecked, w().chkNetwork.Value());
    Load({{"Network", "0"}, {"BootMenuDefault", "5"}});
    EXPECT_EQ("5", w().lblBootMenuDefault.Caption());
    EXPECT_EQ(7, w().cmbBootMenuOption.ListCount());
    EXPECT_EQ("5 - Command prompt only", w().cmbBootMenuOption.Text());
}

// A value no check box can show: the key's default, the load goes on, and
// one message before the load is reported names the profile and the keys.
TEST_F(ProfileLoad, AValueACheckBoxCannotShowGivesTheDefaultAndIsToldOnce) {
    Load({{"BootGUI", "yes"}, {"Logo", "7"}, {"BootMulti", "0"}, {"BootDelay", "9"}});
    EXPECT_EQ(tk::vbChecked, w().chkBootGUI.Value()) << "BootGUI's default";
    EXPECT_EQ(tk::vbChecked, w().chkLogo.Value()) << "Logo's default";
    EXPECT_EQ(tk::vbUnchecked, w().chkBootMulti.Value()) << "the load went on";
    EXPECT_EQ("9", w().txtBootDelay.Text());
    ASSERT_EQ(2u, Boxes().size());
    EXPECT_EQ(
        "These keys in the profile \"Work\" hold values that cannot be shown, so their defaults are shown "
        "instead:\r\n\r\n\"BootGUI\" holds \"yes\" (default \"1\")\r\n\"Logo\" holds \"7\" (default \"1\")",
        Boxes()[0].text);
    EXPECT_EQ(tk::vbExclamation, Boxes()[0].code);
    ExpectLoadedMessage();
    EXPECT_TRUE(w().cmdApply.Enabled());
}

TEST_F(ProfileLoad, LoadWritesNothingToMsdosSys) {
    Load({{"BootGUI", "0"}});
    EXPECT_EQ(TypicalMsdosSys(), run.FileBytes("C:\\MSDOS.SYS"));
    EXPECT_EQ("111", ButtonStates());
}

}  // namespace
}  // namespace programtest
