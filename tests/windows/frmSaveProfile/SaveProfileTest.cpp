// The save dialog: what it opens with, the sixteen values it stores under
// the trimmed name, the names it refuses or ignores, and a store that
// cannot be written.
#include <gtest/gtest.h>

#include "msdossys/OptionsTable.h"
#include "support/ProfilesPage.h"

namespace programtest {
namespace {

// Adds to the Profiles page fixture a way to read a whole stored profile back for one comparison.
class SaveProfile : public ProfilesPage {
protected:
    // The sixteen values as the save stores them.
    StoredPairs StoredValues(const std::string& name) {
        StoredPairs values;
        for (std::size_t index : msdossys::kWriterOrder) {
            const char* key = msdossys::kOptions[index].key;
            values.emplace_back(key, Stored(name, key));
        }
        return values;
    }
};

// The typical drive shows BootMulti, BootMenu and Network ticked, Logo clear.
const StoredPairs kTypicalShown = {
    {"BootDelay", "2"},      {"BootGUI", "1"},         {"BootSafe", "0"}, {"BootWarn", "1"},
    {"BootWin", "1"},        {"BootKeys", "1"},        {"BootMenu", "1"}, {"BootMulti", "1"},
    {"BootMenuDelay", "30"}, {"BootMenuDefault", "1"}, {"DBLSpace", "1"}, {"DRVSpace", "1"},
    {"DoubleBuffer", "0"},   {"LoadTop", "1"},         {"Logo", "0"},     {"Network", "1"},
};

// Returns the given pairs with some values replaced. The list is taken by value, so the shared
// constant stays as it is, and the order of the pairs is kept. A key that is not in the list is
// ignored and not added: a misspelt key in a case would leave the expected values unchanged.
StoredPairs With(StoredPairs values, const StoredPairs& changes) {
    for (const auto& [key, value] : changes)
        for (auto& kv : values)
            if (kv.first == key) kv.second = value;
    return values;
}

// One save: change acts on the main window first, typed goes into the dialog, name is the key
// expected after trimming, and stored holds the values expected under it.
struct SaveCase {
    const char* what;
    std::function<void(windows::frmTarvik&)> change;
    const char* typed;
    const char* name;
    StoredPairs stored;
};

// GoogleTest picks this up by its name and argument types, and prints the short description for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface adds the parameter to a fixture that already derives from a test class, so
// the cases can use StoredValues and the page helpers.
class SaveProfileCases : public SaveProfile, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveProfileCases, StoreTheValuesShownUnderTheTrimmedName) {
    const SaveCase& c = GetParam();
    // The change is made before the Profiles page is opened, while the tabs that hold the option
    // controls can still be worked on.
    c.change(w());
    ToProfiles();
    // Remembered before the save, because the cases differ: some change an option first and some
    // do not. The flag has to come out with whatever value it had, not with a fixed one.
    const bool changed = run.Program().SettingsChanged();
    SaveAs(c.typed);
    EXPECT_EQ(c.stored, StoredValues(c.name));
    EXPECT_EQ(std::vector<std::string>{c.name}, w().lstProfiles.Items());
    EXPECT_EQ(changed, run.Program().SettingsChanged()) << "the save leaves the change flag alone";
    EXPECT_TRUE(Boxes().empty());
}

// Expected values differ from kTypicalShown only where the case acted. Typed delays are stored
// trimmed, so " 5 " becomes 5 and "12 " becomes 12. UserSelect counts from 0 while the stored
// number counts from 1, so choosing index 5 stores BootMenuDefault 6.
INSTANTIATE_TEST_SUITE_P(
    Shown, SaveProfileCases,
    ::testing::Values(
        SaveCase{"as shown", [](windows::frmTarvik&) {}, "Plain", "Plain", kTypicalShown},
        SaveCase{"a name with spaces around it", [](windows::frmTarvik&) {}, "  Work  ", "Work", kTypicalShown},
        SaveCase{"a delay with spaces", [](windows::frmTarvik& w) { ASSERT_TRUE(w.txtBootDelay.UserSetText(" 5 ")); },
                 "Delay", "Delay", With(kTypicalShown, {{"BootDelay", "5"}})},
        SaveCase{"a menu delay with spaces",
                 [](windows::frmTarvik& w) { ASSERT_TRUE(w.txtBootMenuDelay.UserSetText("12 ")); }, "Menu delay",
                 "Menu delay", With(kTypicalShown, {{"BootMenuDelay", "12"}})},
        SaveCase{"a boot menu entry chosen",
                 [](windows::frmTarvik& w) { ASSERT_TRUE(w.cmbBootMenuOption.UserSelect(5)); }, "Menu", "Menu",
                 With(kTypicalShown, {{"BootMenuDefault", "6"}})},
        SaveCase{"options switched",
                 [](windows::frmTarvik& w) {
                     // The three boxes lie on different tabs, so each tab is selected before its
                     // box is clicked. Starting from the typical values, the clicks turn Logo from
                     // 0 to 1, BootKeys from 1 to 0 and DoubleBuffer from 0 to 1.
                     for (auto [tab, box] :
                          {std::pair{2, &w.chkLogo}, std::pair{0, &w.chkBootKeys}, std::pair{3, &w.chkDoubleBuffer}}) {
                         ASSERT_TRUE(w.tabTarvik.UserSelectTab(tab));
                         ASSERT_TRUE(box->UserClick());
                     }
                 },
                 "Switched", "Switched",
                 With(kTypicalShown, {{"Logo", "1"}, {"BootKeys", "0"}, {"DoubleBuffer", "1"}})}));

TEST_F(SaveProfile, OpensWithTheSelectedNameWhollySelectedAndEnterOverwritesIt) {
    // Both values are the opposite of what the controls show for the typical drive, so the save
    // has to turn BootGUI from 0 to 1 and Logo from 1 to 0. Values left over from the old profile
    // would be noticed.
    Store("Work", {{"BootGUI", "0"}, {"Logo", "1"}});
    ToProfiles();
    Select("Work");
    Save([](windows::frmSaveProfile& d) {
        EXPECT_EQ("Save Profile", d.Caption());
        EXPECT_EQ("Profile Description (Maximum of 30 characters):", d.lblProfileDescription.Caption());
        EXPECT_EQ("Work", d.txtProfileDescription.Text());
        // The selection starts at 0 and spans the 4 characters of Work, so typing replaces the
        // whole name while Enter keeps it.
        EXPECT_EQ(0, d.txtProfileDescription.SelStart());
        EXPECT_EQ(4, d.txtProfileDescription.SelLength());
        EXPECT_TRUE(d.cmdOK.IsDefault()) << "Enter";
        EXPECT_TRUE(d.cmdCancel.IsCancel()) << "Esc";
        EXPECT_FALSE(d.ShowInTaskbar());
        EXPECT_FALSE(d.Icon().empty());
        ASSERT_TRUE(d.cmdOK.UserClick());
    });
    EXPECT_EQ("1", Stored("Work", "BootGUI"));
    EXPECT_EQ("0", Stored("Work", "Logo"));
    EXPECT_EQ(std::vector<std::string>{"Work"}, w().lstProfiles.Items());
}

// Names match without regard to case: the stored key is reused and the list
// keeps the name as first stored.
TEST_F(SaveProfile, ANameInOtherLettersOverwritesTheStoredProfile) {
    Store("Work", {{"BootGUI", "0"}});
    ToProfiles();
    SaveAs("WORK");
    EXPECT_EQ(std::vector<std::string>{"Work"}, w().lstProfiles.Items());
    // The value is read under the first spelling and has gone from 0 to 1, which shows that the
    // save under WORK reached the same key.
    EXPECT_EQ("1", Stored("Work", "BootGUI"));
}

TEST_F(SaveProfile, WithNothingSelectedItOpensEmptyAndTypingNamesANewProfile) {
    // A profile exists but is not selected. The dialog must not offer its name, and saving under
    // another name must leave its BootGUI of 0 alone.
    Store("Work", {{"BootGUI", "0"}});
    ToProfiles();
    Save([](windows::frmSaveProfile& d) {
        EXPECT_EQ("", d.txtProfileDescription.Text());
        ASSERT_TRUE(d.txtProfileDescription.UserTypeText("Home"));
        ASSERT_TRUE(d.cmdOK.UserClick());
    });
    EXPECT_EQ((std::vector<std::string>{"Home", "Work"}), w().lstProfiles.Items());
    EXPECT_EQ("0", Stored("Work", "BootGUI"));
}

// Four ways to leave the dialog without a save. An empty name and one made only of spaces are the
// same after trimming, and OK then closes the dialog without a message, just as Cancel and the
// close box do.
TEST_F(SaveProfile, AnEmptyNameCancelAndTheCloseBoxStoreNothing) {
    struct Case {
        const char* what;
        std::function<void(windows::frmSaveProfile&)> act;
    };
    const std::vector<Case> cases = {
        {"empty name", [](windows::frmSaveProfile& d) { ASSERT_TRUE(d.cmdOK.UserClick()); }},
        {"all spaces",
         [](windows::frmSaveProfile& d) {
             ASSERT_TRUE(d.txtProfileDescription.UserTypeText("    "));
             ASSERT_TRUE(d.cmdOK.UserClick());
         }},
        {"Cancel",
         [](windows::frmSaveProfile& d) {
             ASSERT_TRUE(d.txtProfileDescription.UserTypeText("Work"));
             ASSERT_TRUE(d.cmdCancel.UserClick());
         }},
        {"close box",
         [](windows::frmSaveProfile& d) {
             ASSERT_TRUE(d.txtProfileDescription.UserTypeText("Work"));
             ASSERT_TRUE(d.UserClose());
         }},
    };
    // The page is opened once for all cases. That works because no case may leave anything behind:
    // store and list are checked to be empty and the dialog to be unloaded after each pass.
    ToProfiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save(c.act);
        EXPECT_TRUE(run.Program().Store().EnumProfileNames().empty());
        EXPECT_TRUE(w().lstProfiles.Items().empty());
        EXPECT_EQ(nullptr, w().frmSaveProfile.IfLoaded());
    }
    EXPECT_TRUE(Boxes().empty());
}

// Each opening starts afresh: what was typed before is gone.
TEST_F(SaveProfile, EveryOpeningIsANewDialog) {
    ToProfiles();
    // Cancel discards the typed text together with the dialog, and nothing is selected in the
    // list, so the second opening has no name to show.
    Save([](windows::frmSaveProfile& d) {
        ASSERT_TRUE(d.txtProfileDescription.UserTypeText("Draft"));
        ASSERT_TRUE(d.cmdCancel.UserClick());
    });
    Save([](windows::frmSaveProfile& d) {
        EXPECT_EQ("", d.txtProfileDescription.Text());
        ASSERT_TRUE(d.cmdCancel.UserClick());
    });
}

TEST_F(SaveProfile, TheNameTakesAtMostThirtyCharacters) {
    ToProfiles();
    const std::string thirty = "Thirty characters of the name.";
    ASSERT_EQ(30u, thirty.size());
    Save([&](windows::frmSaveProfile& d) {
        // 39 characters are typed, 30 of the name and 9 more. The box takes the first 30 and drops
        // the rest; the typing as a whole still counts as accepted.
        ASSERT_TRUE(d.txtProfileDescription.UserTypeText(thirty + " and more"));
        EXPECT_EQ(thirty, d.txtProfileDescription.Text());
        ASSERT_TRUE(d.cmdOK.UserClick());
    });
    EXPECT_EQ(std::vector<std::string>{thirty}, w().lstProfiles.Items());
}

// A backslash would store a key level below the profile: the list would
// show "Work" holding none of the values.
TEST_F(SaveProfile, ANameWithABackslashIsRefusedAndTheDialogStaysOpen) {
    ToProfiles();
    bool stayedOpen = false;
    Save([&](windows::frmSaveProfile& d) {
        // The spaces at both ends show that a refusal leaves the text as typed: 1 + 4 + 1 + 4 + 1
        // = 11 characters, all of them selected. The doubled backslash in the source is a single
        // character.
        ASSERT_TRUE(d.txtProfileDescription.UserTypeText(" Work\\Home "));
        ASSERT_TRUE(d.cmdOK.UserClick());
        // Has to be read here, between OK and Cancel: after Cancel the dialog is closed in either
        // case and the refusal could no longer be told from a save.
        stayedOpen = d.IsLoaded();
        EXPECT_EQ(" Work\\Home ", d.txtProfileDescription.Text());
        EXPECT_EQ(0, d.txtProfileDescription.SelStart());
        EXPECT_EQ(11, d.txtProfileDescription.SelLength()) << "the text selected, ready to be typed over";
        ASSERT_TRUE(d.cmdCancel.UserClick());
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("A profile name cannot contain \"\\\".", Boxes()[0].text);
    EXPECT_EQ(tk::vbExclamation, Boxes()[0].code);
    EXPECT_TRUE(run.Program().Store().EnumProfileNames().empty());
    // Looks one level down as well, since a key stored below Work might not show up as a profile
    // name of its own.
    EXPECT_EQ("<none>", Stored("Work\\Home", "BootGUI"));
}

// A store that cannot be written: one message for the sixteen writes, the
// dialog closes as after any save, and the list shows what is stored.
TEST(SaveProfileUnwritable, IsToldOnceAndTheListShowsWhatTheStoreHolds) {
    // Built by hand and not through the fixture, because the run has to be created with a store
    // that refuses writes. The page is therefore opened and the dialog handler registered directly
    // on this run.
    ProgramRun run({}, true);
    run.PutMsdosSys(TypicalMsdosSys());
    run.OpenWindowOnly();
    windows::frmTarvik& w = run.Window();
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(4));
    // No message may be waiting before the save, so the single box counted later can only come
    // from it.
    ASSERT_TRUE(run.Display().Boxes().empty());
    run.Display().OnModal("frmSaveProfile", [](tk::Form& f) {
        auto& d = static_cast<windows::frmSaveProfile&>(f);
        ASSERT_TRUE(d.txtProfileDescription.UserTypeText("Work"));
        ASSERT_TRUE(d.cmdOK.UserClick());
    });
    ASSERT_TRUE(w.cmdSaveProfile.UserClick());
    ASSERT_EQ(1u, run.Display().Boxes().size());
    // Only the beginning of the message is fixed here; whatever follows it is left open.
    EXPECT_EQ(0u, run.Display().Boxes()[0].text.find("The settings of Tarvik 95 could not be saved."));
    EXPECT_EQ(tk::vbCritical, run.Display().Boxes()[0].code);
    EXPECT_EQ(nullptr, w.frmSaveProfile.IfLoaded());
    EXPECT_TRUE(w.lstProfiles.Items().empty());
}

}  // namespace
}  // namespace programtest
