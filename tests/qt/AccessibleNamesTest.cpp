// What a screen reader reads of the main window's input controls, through
// Qt's accessibility interface: the label that stands for each, spin arrows
// named as their field, a list without a label by its page.
#include <gtest/gtest.h>

#include <QAccessible>

#include "QtProgramRun.h"

namespace qttest {
namespace {

QString ReadName(const tk::Control& c) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&Widget(c));
    return a ? a->text(QAccessible::Name) : QString();
}

using AccessibleNamesTest = ShownMainWindow;

TEST_F(AccessibleNamesTest, EveryInputControlReadsAsTheLabelThatStandsForIt) {
    struct Case {
        const tk::Control* control;
        QString name;
    };
    const QString menuDelay = "Boot Menu Timeout Value In Seconds (0 to 30)";
    const QString bootDelay = "Seconds To Display \"Starting Windows 95\" (0 to 99)";
    const std::vector<Case> cases = {Case{&Main().cmbBootMenuOption, "Default Boot Menu Option:"},
                                     Case{&Main().txtBootMenuDelay, menuDelay},
                                     Case{&Main().vscBootMenuDelay, menuDelay},
                                     Case{&Main().txtBootDelay, bootDelay},
                                     Case{&Main().vscBootDelay, bootDelay},
                                     Case{&Main().drvBootDrive, "Boot Drive:"},
                                     Case{&Main().lstProfiles, "Profiles"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->Name());
        EXPECT_EQ(ReadName(*c.control), c.name);
    }
    // Captioned controls keep their own caption.
    EXPECT_EQ(ReadName(Main().chkBootMenu), "Display Startup Menu");
}

TEST_F(AccessibleNamesTest, TheListIsNamedByItsLabelNotByItsEntry) {
    const QString before = ReadName(Main().cmbBootMenuOption);
    Main().cmbBootMenuOption.UserSelect(2);
    EXPECT_EQ(ReadName(Main().cmbBootMenuOption), before);
}

}  // namespace
}  // namespace qttest
