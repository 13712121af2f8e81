/*
 * Drives the instant help panel of a started main window and compares its title and text with the
 * entries of the help table. A test that must tell an untouched panel from a rewritten one first
 * puts a sentinel into both labels, then sends a key directly or through a control's event.
 * ShownKey turns the panel's content back into a key, while ExpectEntry starts from a key and
 * checks the content. The later tests work the switch that turns the help off and check the
 * window's measurements and the stored setting in both states. Steps within a test build on one
 * another, since they share one run and one window.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/ProgramRun.h"
#include "windows/frmTarvik/InstantHelpTable.h"

namespace programtest {
namespace {

// The panel's title for a key without an entry; the text below it quotes that key.
const char* const kErrorTitle = "<IH Referential Integrity Error>";

// StartedProgram supplies the run and a loaded window. The panel is not empty when a test begins:
// the load leaves the DefaultBootMenuOption entry in it.
class InstantHelp : public StartedProgram {
protected:
    std::string Title() { return w().lblInstantHelpTitle.Caption(); }
    std::string Text() { return w().lblInstantHelp.Caption(); }
    // Writes to the labels directly, past ShowInstantHelp, so it works with the switch off too. An
    // empty text could not serve as the sentinel, because the IHClear entry has an empty title and
    // text and would look the same.
    void PutSentinel() {
        w().lblInstantHelpTitle.SetCaption("before");
        w().lblInstantHelp.SetCaption("before");
    }
    // The key whose entry the panel shows: "" for none shown (the panel as
    // it was), "?" for an entry of no key.
    std::string ShownKey() {
        // Both labels must still hold the sentinel. If only one was rewritten, the search below
        // runs and ends in "?", so a half-done update is noticed.
        if (Title() == "before" && Text() == "before") return "";
        for (const std::string& key : windows::InstantHelpKeys()) {
            // The keys come from the table itself, so the result is used without the check that
            // ExpectEntry makes. Should two entries have the same title and text, the first in key
            // order is the one reported.
            auto help = windows::FindInstantHelp(key, run::Program::Quote, run.Program().ProductName());
            if (help->title == Title() && help->text == Text()) return key;
        }
        return "?";
    }
    // Compares the panel with the table's own entry, composed with the same quote and product name
    // that the running program supplies.
    void ExpectEntry(const std::string& key) {
        auto help = windows::FindInstantHelp(key, run::Program::Quote, run.Program().ProductName());
        // Stops before an empty result is read. It leaves only this helper; the calling test goes
        // on with its next line.
        ASSERT_TRUE(help) << key;
        EXPECT_EQ(help->title, Title());
        EXPECT_EQ(help->text, Text());
    }
};

// Titles and texts are written out here instead of being looked up, so a mistake in joining the
// pieces cannot appear on both sides of the comparison.
struct Composed {
    const char* key;
    const char* title;
    const char* text;  // the whole text, or with "..." a check of its start and end
};

// The places where joining pieces goes wrong: the quotes and the suffix,
// one shown ampersand, pieces with no space between them, CR LF, and the
// product name with or without a full stop.
const Composed kComposed[] = {
    {"IHClear", "", ""},
    {"About", "\"About\" Button", "Shows the About box."},
    {"Reset", "\"Load MSDOS.SYS Defaults\" Button",
     "Click this button to reset all MSDOS.SYS settings to their default values."},
    {"RestartComputer", "\"Shut Down && Restart The Computer\" Option",
     "Use this option to restart Windows when you exit Tarvik 95"},
    {"WinDriveDir", "\"Windows Drives && Directories\" Section", "This section is for...MSDOS.SYS file."},
    {"BootMenuDelay", "BootMenuDelay (Default=30)",
     "Sets the number of seconds to Display the Windows Startup menu before running the default menu "
     "item.NOTE: Any user intervention (i.e. keyboard input) cancels the delay."},
    {"Logo", "Logo (Default=Enabled)",
     "Enables the animated Windows startup logo.\r\nNOTE: Disabling this setting also avoids hooking a variety of "
     "interrupts that can create incompatibilities with some third-party memory managers.  The logo itself can be "
     "overridden with one of your choosing as long as it is a 320 x 400 8-bit Windows bitmap called LOGO.SYS and "
     "it is in the root folder of the boot drive."},
    {"Boot Drive", "Boot Drive (Default=C:)",
     "Use the drivebox to set the drive that your computer boots from.\r\n\r\nNOTE: This feature...is found."},
    {"DoNotRestart", "\"Do Not Restart\" Option", "Use this option to indicate...when you exit Tarvik 95"},
    {"Shutdown", "\"Shut Down The Computer\" Option", "Use this option to shut down the system...exit Tarvik 95"},
    {"ForceTasks", "\"Force Unresponding Tasks To Close\" Option",
     "Use this check box to force processes to terminate instead of bringing up the \"application not "
     "responding\" dialog box.  If checked, applications are forced to terminate if they do not respond when "
     "you exit Tarvik 95"},
    {"Cancel", "\"Cancel\" Button", "Cancels Tarvik 95."},
    {"RestoreOriginal", "\"Restore Original Configuration\" Button",
     "This button restores the original backup copy of MSDOS.SYS that you made the first time you ran Tarvik 95."},
    {"LogoffCurrentUser", "\"Logoff The Current User\" Option",
     "Use this option to shut down all processes running in the security context of Tarvik 95.  The program then "
     "logs you off the network."},
    {"LoadTop", "LoadTop (Default=Enabled)",
     "Enables loading of COMMAND.COM...Novell\u00ae NetWare\u00ae or...is used."},
    {"Network", "Network (Default=See descrpition below)", "Enables 'Safe Mode With Networking' as...not installed."},
};

// Takes "..." in the expected text as a gap of any length. "This section is for...MSDOS.SYS file."
// becomes two pieces: the shown text must begin with the first, and the second must follow it and
// end the text. Each piece is taken at its first occurrence after the one before, so a last piece
// that also occurs earlier in the gap would fail the final check.
void ExpectText(const std::string& expected, const std::string& shown) {
    const std::size_t dots = expected.find("...");
    // Without a gap the whole text must match exactly.
    if (dots == std::string::npos) {
        EXPECT_EQ(expected, shown);
        return;
    }
    // Pieces in order, each after the last.
    std::size_t at = 0, from = 0;
    // The loop would accept the first piece anywhere in the text, so its place at the start is
    // checked here.
    EXPECT_EQ(0u, shown.find(expected.substr(0, dots))) << shown;
    while (from != std::string::npos) {
        const std::size_t next = expected.find("...", from);
        // A count of npos makes substr take everything up to the end, which is the last piece.
        const std::string piece = expected.substr(from, next == std::string::npos ? next : next - from);
        at = shown.find(piece, at);
        // Must come before the addition below: npos plus the length of the piece would wrap round
        // to a small position.
        ASSERT_NE(std::string::npos, at) << piece << " in " << shown;
        at += piece.size();
        // Steps over the three dots; npos after the last piece ends the loop.
        from = next == std::string::npos ? next : next + 3;
    }
    EXPECT_EQ(shown.size(), at) << "ends with the last piece: " << shown;
}

TEST_F(InstantHelp, EntriesAreComposedAsTheTableGivesThem) {
    // The cases above cover only some of the keys, so the count is what notices an entry added to
    // the table or dropped from it.
    EXPECT_EQ(37u, windows::InstantHelpKeys().size());
    for (const Composed& c : kComposed) {
        SCOPED_TRACE(c.key);
        PutSentinel();
        w().ShowInstantHelp(c.key);
        EXPECT_EQ(c.title, Title());
        ExpectText(c.text, Text());
    }
    EXPECT_EQ(0, run.Display().Beeps());
    // The title shows "&&" as one ampersand.
    EXPECT_TRUE(w().lblInstantHelpTitle.UseMnemonic());
}

// Keys match exactly: a different case, a trailing blank and the empty string all count as
// unknown. The empty string is thus not a way to clear the panel; IHClear does that, and without a
// beep.
TEST_F(InstantHelp, AKeyTheTableLacksIsToldInThePanelWithOneBeep) {
    for (const char* key : {"NoSuchKey", "bootmenu", "BootMenu ", ""}) {
        SCOPED_TRACE(key);
        // The beep count runs on through the loop, so each pass compares with the count it started
        // from.
        const int beeps = run.Display().Beeps();
        w().ShowInstantHelp(key);
        EXPECT_EQ(kErrorTitle, Title());
        EXPECT_EQ(std::string("The IH reference \"") + key + "\" was not found!", Text());
        EXPECT_EQ(beeps + 1, run.Display().Beeps());
    }
    // A failed lookup leaves nothing behind: the next known key shows its entry as usual.
    w().ShowInstantHelp("OK");
    ExpectEntry("OK");
    EXPECT_TRUE(run.Display().Boxes().empty());
}

// Which key each control's pointer move and arrival of the focus sends;
// every control not named here sends none.
struct Bound {
    // Controls are matched by name without their index, so one row covers a whole control array,
    // as with the pages named fraTab.
    const char* control;
    const char* pointer;  // "" for none
    const char* focus;
};

// Some controls answer to one event only. For the boot drive and the boot menu option the label
// sends the key on a pointer move, while the list beside it sends the same key when it gets the
// focus.
const Bound kBound[] = {
    {"chkBootMenu", "BootMenu", "BootMenu"},
    {"chkBootKeys", "BootKeys", "BootKeys"},
    {"chkBootGUI", "BootGUI", "BootGUI"},
    {"chkBootMulti", "BootMulti", "BootMulti"},
    {"chkBootSafe", "BootSafe", "BootSafe"},
    {"chkBootWarn", "BootWarn", "BootWarn"},
    {"chkBootWin", "BootWin", "BootWin"},
    {"chkDBLSpace", "DBLSpace", "DBLSpace"},
    {"chkDoubleBuffer", "DoubleBuffer", "DoubleBuffer"},
    {"chkDRVSpace", "DRVSpace", "DRVSpace"},
    {"chkLoadTop", "LoadTop", "LoadTop"},
    {"chkLogo", "Logo", "Logo"},
    {"chkNetwork", "Network", "Network"},
    {"cmdAbout", "About", "About"},
    {"cmdApply", "Apply", "Apply"},
    {"cmdCancel", "Cancel", "Cancel"},
    {"cmdDeleteProfile", "Delete", "Delete"},
    {"cmdDisplayProfile", "DisplayProfile", "DisplayProfile"},
    {"cmdHelp", "Help", "Help"},
    {"cmdOK", "OK", "OK"},
    {"cmdReset", "Reset", "Reset"},
    {"cmdSaveProfile", "SaveProfile", "SaveProfile"},
    {"cmdLoadProfile", "LoadProfile", "LoadProfile"},
    {"cmdRestoreOriginal", "RestoreOriginal", "RestoreOriginal"},
    {"lblBootDelay", "BootDelay", ""},
    {"txtBootDelay", "BootDelay", "BootDelay"},
    {"lblBootMenuDelay", "BootMenuDelay", ""},
    {"txtBootMenuDelay", "BootMenuDelay", "BootMenuDelay"},
    {"lstProfiles", "Profiles", ""},
    {"lblBootDrive", "Boot Drive", ""},
    {"drvBootDrive", "", "Boot Drive"},
    {"lblDefaultBootMenuOption", "DefaultBootMenuOption", ""},
    {"cmbBootMenuOption", "", "DefaultBootMenuOption"},
    {"optDoNotRestart", "DoNotRestart", "DoNotRestart"},
    {"optLogoffCurrentUser", "LogoffCurrentUser", "LogoffCurrentUser"},
    {"optShutdown", "Shutdown", "Shutdown"},
    {"optRestartComputer", "RestartComputer", "RestartComputer"},
    {"chkForceTasks", "ForceTasks", "ForceTasks"},
    {"chkShowInstantHelp", "ShowInstantHelp", "ShowInstantHelp"},
    {"fraWinDrvDirs", "WinDriveDir", ""},
    {"fraTab", "IHClear", ""},
    {"tabTarvik", "IHClear", ""},
    {"lblInstantHelp", "IHClear", ""},
};

TEST_F(InstantHelp, EachControlSendsTheKeyOfItsBindingAndTheOthersNone) {
    // Holds pointers into the constant table, which outlives the map.
    std::map<std::string, const Bound*> bound;
    for (const Bound& b : kBound) bound[b.control] = &b;
    std::set<std::string> seen;
    for (tk::Control* c : w().Controls()) {
        SCOPED_TRACE(c->Name() + (c->Index() >= 0 ? std::to_string(c->Index()) : ""));
        // Asking count first keeps operator[] from adding an empty row for a control that has no
        // binding.
        const Bound* b = bound.count(c->Name()) ? bound[c->Name()] : nullptr;
        seen.insert(c->Name());
        for (bool pointer : {true, false}) {
            PutSentinel();
            // The handlers are called directly instead of through the simulated user, so controls
            // that are disabled or lie on a page behind the front one are covered as well.
            const std::function<void()>& event = pointer ? c->MouseMove : c->GotFocus;
            // A control without a handler holds an empty std::function, and calling that would
            // throw. Skipping it leaves the sentinel in place, which ShownKey reports as "", the
            // same as sending no key.
            if (event) event();
            EXPECT_EQ(b ? (pointer ? b->pointer : b->focus) : "", ShownKey()) << (pointer ? "pointer" : "focus");
        }
    }
    // A misspelt or removed name in the table would otherwise never be compared with anything.
    for (const Bound& b : kBound) EXPECT_TRUE(seen.count(b.control)) << b.control << " is no control";
    PutSentinel();
    w().MouseMove();
    EXPECT_EQ("IHClear", ShownKey()) << "the window's own surface";
    EXPECT_EQ(0, run.Display().Beeps()) << "every key sent is in the table";
}

TEST_F(InstantHelp, WithTheSwitchOffNoKeyChangesThePanelOrBeeps) {
    w().ShowInstantHelp("Logo");
    // The switch lies on page 5, and a control can be clicked only while its page is in front.
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(5));
    ASSERT_TRUE(w().chkShowInstantHelp.UserClick());
    ASSERT_EQ(tk::vbUnchecked, w().chkShowInstantHelp.Value());
    // Comes after the tab choice and the click, which can write to the panel themselves.
    PutSentinel();
    for (const char* key : {"BootMenu", "IHClear", "NoSuchKey"}) w().ShowInstantHelp(key);
    // These three actions would send Help, IHClear and BootMenu if the switch were on. Page 0 has
    // to come to the front before chkBootMenu can take the focus.
    EXPECT_TRUE(w().cmdHelp.UserPointAt());
    EXPECT_TRUE(w().tabTarvik.UserSelectTab(0));
    EXPECT_TRUE(w().chkBootMenu.UserFocus());
    EXPECT_EQ("", ShownKey());
    EXPECT_EQ(0, run.Display().Beeps());
    // On again, the next key shows at once.
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(5));
    ASSERT_TRUE(w().chkShowInstantHelp.UserClick());
    EXPECT_TRUE(w().chkShowInstantHelp.UserPointAt());
    EXPECT_EQ("ShowInstantHelp", ShownKey());
}

struct Shape {
    bool panel;
    // In order: the height of the tab strip, the top edge shared by the four bottom buttons, and
    // the height of the window.
    tk::Twips tab, buttons, height;
};

// The panel's bounds are checked in both states, since hiding it changes its visibility and not
// its place.
void ExpectShape(windows::frmTarvik& w, const Shape& s) {
    EXPECT_EQ(s.panel, w.fraInstantHelp.Visible());
    EXPECT_EQ(s.tab, w.tabTarvik.Height());
    EXPECT_EQ(s.height, w.Height());
    for (const tk::CommandButton* b : {&w.cmdAbout, &w.cmdOK, &w.cmdCancel, &w.cmdApply}) {
        EXPECT_EQ(s.buttons, b->Top()) << b->Name();
    }
    // The panel keeps its place and size.
    EXPECT_EQ((tk::Rect{135, 3150, 5190, 2265}), w.fraInstantHelp.Bounds());
}

// Each measurement differs between the two shapes by 2265 twips, the height of the panel: 4920 -
// 2655, 5580 - 3315 and 6030 - 3765.
const Shape kShown{true, 4920, 5580, 6030};
const Shape kHidden{false, 2655, 3315, 3765};

TEST_F(InstantHelp, TheSwitchHidesThePanelShortensTheWindowAndIsStored) {
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(5));
    ExpectShape(w(), kShown);
    // The second round shows that hiding and showing cancel out exactly; a step that was slightly
    // off would add up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(w().chkShowInstantHelp.UserClick());
        ExpectShape(w(), kHidden);
        // The setting is stored by the click itself, without an Apply.
        EXPECT_EQ("0", run.Stored("Show Instant Help"));
        ASSERT_TRUE(w().chkShowInstantHelp.UserClick());
        ExpectShape(w(), kShown);
        EXPECT_EQ("1", run.Stored("Show Instant Help"));
    }
    // The program's own assignment runs the same change.
    ASSERT_TRUE(w().chkShowInstantHelp.SetValue(tk::vbUnchecked));
    ExpectShape(w(), kHidden);
    EXPECT_EQ("0", run.Stored("Show Instant Help"));
    EXPECT_FALSE(w().cmdApply.Enabled()) << "the switch is no option of MSDOS.SYS";
}

// The steps are relative: a grey switch after a ticked one must not grow
// the window a second time.
TEST_F(InstantHelp, AGreySwitchKeepsTheShapeItHad) {
    // Grey counts as on. From ticked it changes nothing, and from unticked, further down, it
    // brings the panel back.
    ASSERT_TRUE(w().chkShowInstantHelp.SetValue(tk::vbGrayed));
    ExpectShape(w(), kShown);
    ASSERT_TRUE(w().chkShowInstantHelp.SetValue(tk::vbUnchecked));
    ExpectShape(w(), kHidden);
    ASSERT_TRUE(w().chkShowInstantHelp.SetValue(tk::vbGrayed));
    ExpectShape(w(), kShown);
}

// Uses a run of its own instead of the fixture, because the setting has to be stored before the
// program starts.
TEST(InstantHelpAtStart, WithZeroStoredTheWindowOpensShortened) {
    ProgramRun run;
    run.Store("Show Instant Help", "0");
    ASSERT_TRUE(run.StartWith(TypicalMsdosSys()));
    auto& w = run.Window();
    EXPECT_EQ(tk::vbUnchecked, w.chkShowInstantHelp.Value());
    ExpectShape(w, kHidden);
    EXPECT_EQ("0", run.Stored("Show Instant Help"));
    EXPECT_EQ("", w.lblInstantHelpTitle.Caption()) << "no help is put into a hidden panel";
    ASSERT_TRUE(w.tabTarvik.UserSelectTab(5));
    ASSERT_TRUE(w.chkShowInstantHelp.UserClick());
    // The window grows from the shortened shape it opened with, 3765 + 2265 = 6030, so the first
    // click after such a start must add the full step.
    ExpectShape(w, kShown);
}

TEST_F(InstantHelp, TheLoadEndsWithTheDefaultBootMenuOptionShown) {
    // No key is sent here; the entry is the one the load itself left in the panel.
    ExpectEntry("DefaultBootMenuOption");
    EXPECT_EQ(0, run.Display().Beeps());
}

TEST_F(InstantHelp, ADelayFieldGettingTheFocusSelectsItsTextAndShowsItsHelp) {
    struct Case {
        // A reference, so each case works on the window's own text box.
        tk::TextBox& text;
        const char* key;
    };
    for (const Case& c : {Case{w().txtBootDelay, "BootDelay"}, Case{w().txtBootMenuDelay, "BootMenuDelay"}}) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(c.text.UserSetText("12"));
        // Puts the caret at the end with nothing selected, so the selection of both characters
        // checked below can come only from the focus.
        ASSERT_TRUE(c.text.UserSetSelection(2, 0));
        PutSentinel();
        ASSERT_TRUE(c.text.UserFocus());
        EXPECT_EQ(0, c.text.SelStart());
        EXPECT_EQ(2, c.text.SelLength());
        ExpectEntry(c.key);
    }
}

TEST_F(InstantHelp, ClickingATabEmptiesThePanelAndChoosingABootMenuEntryShowsItsHelp) {
    // The window opens on page 0, so starting with 2 makes each choice a real change of page.
    for (int tab : {2, 0, 5}) {
        SCOPED_TRACE(tab);
        // Fills the panel first; otherwise it could have been empty before the click.
        w().ShowInstantHelp("Logo");
        ASSERT_TRUE(w().tabTarvik.UserSelectTab(tab));
        EXPECT_EQ("IHClear", ShownKey());
        EXPECT_TRUE(w().fraTab(tab).Enabled());
    }
    ASSERT_TRUE(w().tabTarvik.UserSelectTab(0));
    ASSERT_TRUE(w().cmbBootMenuOption.UserSelect(2));
    ExpectEntry("DefaultBootMenuOption");
    // The list counts from 0 and the stored option from 1, so entry 2 gives "3".
    EXPECT_EQ("3", w().lblBootMenuDefault.Caption());
}

}  // namespace
}  // namespace programtest
