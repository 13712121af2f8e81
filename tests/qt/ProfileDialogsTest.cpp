// The profile dialogs on the Qt front end: rendered (screenshots into the
// build tree) with nothing cut off, modal over the main window, and driven
// with real keys and clicks: a name typed and Enter, the profile selected
// in the list, the report read and its Load pressed; Esc and Enter.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "CaptionRoom.h"
#include "QtProgramRun.h"
#include "WindowPicture.h"
#include "windows/frmDisplayProfile/frmDisplayProfile.h"
#include "windows/frmSaveProfile/frmSaveProfile.h"

namespace qttest {
namespace {

// Each test switches to this tab before it clicks the list or its buttons, since real mouse events
// need widgets that are on screen.
constexpr int kProfilesTab = 4;

// The dialogs are modal, so the click that opens one is still being handled while the dialog is
// up. A test therefore hands WhenShown its callback first and clicks afterwards; the callback does
// its checks and then closes the dialog, which lets the click return. Results leave the callback
// through captured variables.
class ProfileDialogsTest : public ShownMainWindow {
protected:
    // Null once the dialog is gone, which the tests take as the proof that it closed.
    windows::frmSaveProfile* SaveDialog() { return Main().frmSaveProfile.IfLoaded(); }
    windows::frmDisplayProfile* Report() { return Main().frmDisplayProfile.IfLoaded(); }
    QListWidget& List() { return WidgetAs<QListWidget>(Main().lstProfiles); }
    // visualItemRect answers in the viewport's coordinates, so the click goes to the viewport and
    // not to the list itself. The row must exist.
    void ClickItem(int row) {
        QListWidget& list = List();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    }
    // Asks the store directly, so what a save wrote is checked apart from what the window shows.
    std::string Stored(const std::string& name, const std::string& key) {
        return run.Program().Store().ReadStoreValue("Tarvik 95", "Profiles\\" + name, key, "<none>");
    }
    // Types the name into the save dialog, which opens with the focus in
    // its text box, and ends it with the key given.
    void SaveWithKeys(const QString& typed, Qt::Key end) {
        WhenShown<windows::frmSaveProfile>([this] { return SaveDialog(); },
                                           [typed, end](windows::frmSaveProfile& d, QWidget&) {
                                               QWidget& text = Widget(d.txtProfileDescription);
                                               EXPECT_EQ(QApplication::focusWidget(), &text);
                                               QTest::keyClicks(&text, typed);
                                               // The end key comes last because it may close the
                                               // dialog, after which neither d nor text may be
                                               // touched.
                                               QTest::keyClick(&text, end);
                                           });
        QTest::mouseClick(&Widget(Main().cmdSaveProfile), Qt::LeftButton);
        // Waits up to about two seconds (200 rounds of 10 ms) with events running, and stops as
        // soon as the dialog is gone.
        for (int i = 0; i < 200 && SaveDialog() != nullptr; ++i) QTest::qWait(10);
        ASSERT_EQ(SaveDialog(), nullptr) << "the dialog closed";
    }
};

TEST_F(ProfileDialogsTest, BothDialogsShowWholeInTheWindows95Look) {
    (void)run.Program().Store().WriteStoreValue("Tarvik 95", "Profiles\\Work", "BootMenu", "1");
    // The profile is already in the store at this point, so the list has a row 0 to click; one
    // stored value is enough for it to appear.
    ClickTab(kProfilesTab);
    ClickItem(0);
    bool saveSeen = false, reportSeen = false;
    WhenShown<windows::frmSaveProfile>([this] { return SaveDialog(); },
                                       [&](windows::frmSaveProfile& d, QWidget& w) {
                                           SaveScreenshot(WindowPicture(w), "frmSaveProfile");
                                           EXPECT_EQ(w.windowTitle(), "Save Profile");
                                           EXPECT_TRUE(w.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
                                           EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
                                           EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
                                           EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
                                           auto& text = WidgetAs<QLineEdit>(d.txtProfileDescription);
                                           // The name comes from the row clicked before the dialog
                                           // opened. As it is wholly selected, typing replaces it.
                                           EXPECT_EQ(text.text(), "Work");
                                           EXPECT_EQ(text.selectedText(), "Work") << "the whole name selected";
                                           // A line edit has no caption of its own, so this checks
                                           // that the prompt reaches assistive tools as its name.
                                           EXPECT_EQ(
                                               QAccessible::queryAccessibleInterface(&text)->text(QAccessible::Name),
                                               "Profile Description (Maximum of 30 characters):");
                                           // Fifteen units go to a pixel: 5055 / 15 by 1155 / 15
                                           // is 337 by 77. QWidget::size leaves out the window
                                           // frame.
                                           EXPECT_EQ(w.size(), QSize(5055 / 15, 1155 / 15));
                                           EXPECT_TRUE(WidgetAs<QPushButton>(d.cmdOK).isDefault());
                                           ExpectWhole(d);
                                           // Without this flag a callback that never ran would let
                                           // the test pass with none of its checks made.
                                           saveSeen = true;
                                           QTest::keyClick(&w, Qt::Key_Escape);
                                       });
    QTest::mouseClick(&Widget(Main().cmdSaveProfile), Qt::LeftButton);
    EXPECT_TRUE(saveSeen);
    EXPECT_EQ(SaveDialog(), nullptr) << "Esc pressed Cancel";

    ClickItem(0);
    WhenShown<windows::frmDisplayProfile>(
        [this] { return Report(); },
        [&](windows::frmDisplayProfile& d, QWidget& w) {
            SaveScreenshot(WindowPicture(w), "frmDisplayProfile");
            EXPECT_EQ(w.windowTitle(), "Work - Display");
            EXPECT_EQ(QAccessible::queryAccessibleInterface(&Widget(d.lstProfileSettings))->text(QAccessible::Name),
                      "Work - Display")
                << "no label: the window's caption";
            // 6420 / 15 by 4905 / 15 gives 428 by 327 pixels.
            EXPECT_EQ(w.size(), QSize((6510 - 90) / 15, (5280 - 375) / 15)) << "the controls fit the given size";
            EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
            ExpectWhole(d);
            reportSeen = true;
            QTest::mouseClick(&Widget(d.cmdCancel), Qt::LeftButton);
        });
    QTest::mouseClick(&Widget(Main().cmdDisplayProfile), Qt::LeftButton);
    EXPECT_TRUE(reportSeen);
    EXPECT_EQ(Report(), nullptr);
}

TEST_F(ProfileDialogsTest, SaveSelectReadTheReportAndLoadWithRealEvents) {
    ClickTab(kProfilesTab);
    EXPECT_FALSE(Widget(Main().cmdLoadProfile).isEnabled());
    // The blanks around the name are typed on purpose: the profile must be stored and listed as
    // "Work", without them.
    SaveWithKeys(" Work ", Qt::Key_Return);
    // Compared with the check box as it stands, so the test needs no fixed starting value.
    EXPECT_EQ(Stored("Work", "BootMenu"), std::to_string(Main().chkBootMenu.Value()));
    ASSERT_EQ(List().count(), 1);
    EXPECT_EQ(List().item(0)->text(), "Work");
    // The focus may reach the list only after further events, so this retries while they run
    // instead of checking once.
    QTRY_COMPARE(QApplication::focusWidget(), &List());
    EXPECT_EQ(Main().lstProfiles.ListIndex(), -1) << "the focus alone selects nothing";
    EXPECT_TRUE(List().selectedItems().isEmpty());
    EXPECT_FALSE(Widget(Main().cmdLoadProfile).isEnabled());

    ClickItem(0);
    EXPECT_EQ(Main().lstProfiles.Text(), "Work");
    for (const tk::CommandButton* b : {&Main().cmdDisplayProfile, &Main().cmdLoadProfile, &Main().cmdDeleteProfile})
        EXPECT_TRUE(Widget(*b).isEnabled()) << b->Name();

    // Changed in the store meanwhile: the report reads the store, the load too.
    (void)run.Program().Store().WriteStoreValue("Tarvik 95", "Profiles\\Work", "BootMenu", "0");
    // The texts are copied out while the report is open, because its list goes away when Load
    // closes it.
    QStringList entries;
    WhenShown<windows::frmDisplayProfile>([this] { return Report(); },
                                          [&](windows::frmDisplayProfile& d, QWidget&) {
                                              auto& list = WidgetAs<QListWidget>(d.lstProfileSettings);
                                              for (int i = 0; i < list.count(); ++i) entries << list.item(i)->text();
                                              QTest::mouseClick(&Widget(d.cmdLoadProfile), Qt::LeftButton);
                                          });
    QTest::mouseClick(&Widget(Main().cmdDisplayProfile), Qt::LeftButton);
    // Fatal on a mismatch, since the lines below index up to entry 17.
    ASSERT_EQ(entries.size(), 23);
    EXPECT_EQ(entries[0], "Boot Options:");
    // This line follows from the "0" just written to the store.
    EXPECT_EQ(entries[1], "  The startup menu will not be displayed");
    EXPECT_EQ(entries[8], "");
    EXPECT_EQ(entries[17], "Advanced Options:");
    EXPECT_EQ(Report(), nullptr);
    EXPECT_EQ(Main().chkBootMenu.Value(), tk::vbUnchecked);
    EXPECT_TRUE(Widget(Main().cmdApply).isEnabled());
    // Must hold before back() is called, which is undefined on an empty container.
    ASSERT_FALSE(run.Display().Boxes().empty());
    EXPECT_EQ(run.Display().Boxes().back().text, "Profile \"Work\" has been loaded");
    EXPECT_EQ(List().currentRow(), 0) << "the selection stays";

    // Enter in the list presses Load, the window's default button.
    (void)run.Program().Store().WriteStoreValue("Tarvik 95", "Profiles\\Work", "BootMenu", "1");
    // Row 0 is still selected, so Enter loads the same profile again. The store now holds "1"
    // while the box is unchecked, so the box can only turn checked through a second load.
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Main().chkBootMenu.Value(), tk::vbChecked);
    // One message from each of the two loads; the save added none.
    EXPECT_EQ(run.Display().Boxes().size(), 2u);
}

// Profiles are stored under "Profiles\" plus the name, so a backslash within a name would read as
// a further level of that path.
TEST_F(ProfileDialogsTest, ABackslashIsRefusedWithTheDialogKeptOpen) {
    ClickTab(kProfilesTab);
    bool kept = false;
    WhenShown<windows::frmSaveProfile>([this] { return SaveDialog(); },
                                       [&](windows::frmSaveProfile& d, QWidget& w) {
                                           QWidget& text = Widget(d.txtProfileDescription);
                                           QTest::keyClicks(&text, "A\\B");
                                           QTest::keyClick(&text, Qt::Key_Return);
                                           // Has to be read here, right after Enter: by the time
                                           // the opening click returns, the dialog has been
                                           // closed.
                                           kept = d.IsVisible();
                                           EXPECT_EQ(WidgetAs<QLineEdit>(d.txtProfileDescription).selectedText(),
                                                     "A\\B");
                                           // Ends the modal dialog that the refusal left open;
                                           // otherwise the click below would not return.
                                           QTest::keyClick(&w, Qt::Key_Escape);
                                       });
    QTest::mouseClick(&Widget(Main().cmdSaveProfile), Qt::LeftButton);
    EXPECT_TRUE(kept);
    ASSERT_EQ(run.Display().Boxes().size(), 1u);
    EXPECT_EQ(run.Display().Boxes()[0].text, "A profile name cannot contain \"\\\".");
    // Neither the refused Enter nor the Esc after it may leave a profile behind.
    EXPECT_TRUE(run.Program().Store().EnumProfileNames().empty());
}

}  // namespace
}  // namespace qttest
