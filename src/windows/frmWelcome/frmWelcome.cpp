// The welcome wizard as laid out, and its buttons.
#include "windows/frmWelcome/frmWelcome.h"

#include <memory>

#include "msdossys/OriginalBackup.h"
#include "platform/system/Platform.h"
#include "profiles/FirstRun.h"
#include "run/DriveList.h"
#include "run/Program.h"
#include "run/WindowPlacement.h"

namespace windows {
namespace {

const tk::Font kWindowFont{"MS Sans Serif", 8.25f, true};

const char* const kOwnership = "Copyright (C) the Tarvik 95 developers. All rights reserved.";

}  // namespace

// The help form's factory captures the constructor's parameter, because program_ is declared last
// and is not yet bound when the slot is built. The capture refers to the Program object itself, so
// it stays usable after the constructor returns, for as long as that object lives. Rectangles are
// left, top, width, height: cmdOK ends at 2880 + 1230 = 4110, just short of cmdCancel at 4185.
frmWelcome::frmWelcome(run::Program& program)
    : tk::Form(program.GetDisplay(), "frmWelcome", tk::Rect{0, 0, 6795, 3600}),
      ImgTarvik(*this, nullptr, "ImgTarvik", {45, 45, 480, 480}),
      lblWelcomeTitle(*this, nullptr, "lblWelcomeTitle", {585, 45, 6135, 510}),
      lblDescription(*this, nullptr, "lblDescription", {45, 585, 6675, 240},
                     "A Windows 95 Boot/Startup management utility."),
      lblOwnership(*this, nullptr, "lblOwnership", {45, 810, 6675, 240}, kOwnership),
      lblTextFrame(*this, nullptr, "lblTextFrame", {45, 1035, 6675, 1680}),
      lblWelcome(*this, nullptr, "lblWelcome", {90, 1080, 6585, 330}, "Welcome!"),
      lblWelcome1(*this, nullptr, "lblWelcome1", {135, 1395, 6495, 420},
                  "As this is the first time that you have run Tarvik 95, you need to let the program know which "
                  "drive your system boots from."),
      lblWelcome2(*this, nullptr, "lblWelcome2", {135, 1845, 6495, 240},
                  "(Click on the Help button if you are unsure which drive is the boot drive.)"),
      lblWelcome3(*this, nullptr, "lblWelcome3", {135, 2115, 6495, 240},
                  "This will allow a backup of your original MSDOS.SYS file to be made."),
      lblWelcome4(*this, nullptr, "lblWelcome4", {90, 2430, 6585, 240},
                  "NOTE: You will not be able to continue until this step has been performed..."),
      lblTrueBootDrive(*this, nullptr, "lblTrueBootDrive", {1215, 2835, 1170, 195}, "True &Boot Drive:"),
      drvBootDrive(*this, nullptr, "drvBootDrive", {2430, 2790, 3075, 315}),
      cmdOK(*this, nullptr, "cmdOK", {2880, 3195, 1230, 375}, "OK"),
      cmdCancel(*this, nullptr, "cmdCancel", {4185, 3195, 1230, 375}, "Cancel"),
      cmdHelp(*this, nullptr, "cmdHelp", {5490, 3195, 1230, 375}, "Help"),
      frmBootHelp([&program] { return std::make_unique<windows::frmBootHelp>(program); }),
      program_(program) {
    MakeFixedDialog();
    SetFont(kWindowFont);
    // The shared look goes on first, since the title and the welcome line get larger fonts below
    // and would lose them if this loop ran later.
    for (tk::Label* label : {&lblWelcomeTitle, &lblDescription, &lblOwnership, &lblWelcome, &lblWelcome1, &lblWelcome2,
                             &lblWelcome3, &lblWelcome4}) {
        label->SetFont(kWindowFont);
        label->SetAlignment(tk::Alignment::Center);
        label->SetWordWrap(true);
    }
    lblTrueBootDrive.SetFont(kWindowFont);
    lblWelcomeTitle.SetFont(tk::Font{"MS Sans Serif", 17.25f, true});
    lblWelcomeTitle.SetBorder(tk::BorderStyle::FixedSingle);
    lblWelcome.SetFont(tk::Font{"MS Sans Serif", 13.5f, true});
    lblWelcome4.SetForeColor(tk::kYellow);
    lblWelcome4.SetBackColor(tk::kRed);
    lblWelcome4.SetBorder(tk::BorderStyle::FixedSingle);
    lblTextFrame.SetBorder(tk::BorderStyle::FixedSingle);
    // The frame spans 1035 to 2715 from top to bottom and so encloses the five welcome labels, the
    // last of which ends at 2670. It has to lie behind them to border the text instead of covering
    // it.
    lblTextFrame.SendToBack();
    for (tk::CommandButton* button : {&cmdOK, &cmdCancel, &cmdHelp}) button->SetFont(kWindowFont);
    drvBootDrive.SetFont(kWindowFont);
    // OK is the default button but starts disabled, so the wizard does not open ready to be
    // confirmed.
    cmdOK.SetEnabled(false);
    cmdOK.SetDefault(true);
    // The list is filled before its Change handler is attached below, so filling it cannot run
    // OnDriveChange on a form that is still being built.
    run::FillDriveList(program_.GetPlatform(), drvBootDrive);

    Load = [this] { OnLoad(); };
    drvBootDrive.Change = [this] { OnDriveChange(); };
    cmdOK.Click = [this] { OnOKClick(); };
    // Ends the whole program rather than just hiding the wizard, and leaves ConfirmedBootDrive
    // empty.
    cmdCancel.Click = [this] { program_.GetDisplay().EndProgram(); };
    cmdHelp.Click = [this] { OnHelpClick(); };
}

// A backup that cannot be made stores nothing and keeps the wizard open, so
// the user can choose another drive or cancel.
void frmWelcome::OnOKClick() {
    // No drive listed gives an empty string, and the return keeps letter[0] below from being read
    // without a letter.
    const std::string letter = ListedLetter();
    if (letter.empty()) return;
    platform::Platform& platform = program_.GetPlatform();
    // The backup comes before anything is recorded: if the choice were stored first, a failed
    // backup would still end the first run without a copy of the original file.
    if (const auto backup = msdossys::BackUpMsdosSys(platform, letter[0]); !backup) {
        program_.GetDisplay().MsgBox("The backup of the MSDOS.SYS configuration file could not be made:\r\n" +
                                         backup.reason() +
                                         ".\r\n\r\nNothing has been stored: please select the Boot "
                                         "Drive again, or Cancel.",
                                     tk::vbCritical, "Configuration Error");
        return;
    }
    // Set before the wizard hides, because the opener reads it once Show is over.
    confirmedBootDrive_ = letter;
    program_.GetDisplay().DoEvents();
    profiles::StoreFirstRunChoice(program_.Store(), program_.ProductName(), letter);
    // Hiding comes last and keeps the form object, so the confirmed letter can still be read from
    // it.
    Hide();
}

void frmWelcome::OnHelpClick() {
    // Inside this class the name means the slot member, which hides the form type of the same
    // name; the constructor therefore writes windows::frmBootHelp for the type.
    auto& help = frmBootHelp();
    run::CenterOverOwner(*this, help);
    help.Show(true);
}

}  // namespace windows
