#pragma once
#include <array>
#include <optional>
#include <string>

#include "toolkit/FormSlot.h"
#include "toolkit/Result.h"
#include "toolkit/Toolkit.h"
#include "windows/frmBootHelp/frmBootHelp.h"

namespace run {
class Program;
}

namespace windows {

// The welcome wizard of a first run: it proposes the drive whose root holds
// MSDOS.SYS, warns of drives that are no fixed disks, and on OK backs up
// that MSDOS.SYS as MSDOS.BAK in the program's folder and records the boot
// drive and the end of the first run. Cancel ends the program; the close box
// leaves the start-up unconfirmed.
class frmWelcome : public tk::Form {
public:
    explicit frmWelcome(run::Program& program);

    // The Windows drive type of each letter from A (index 0) to Y, as the
    // load found it.
    std::array<int, 25> DriveTypes{};
    // The letter the list goes back to when the user declines a drive.
    std::string FallbackDrive;
    // The boot drive OK confirmed, backed up and stored; none until then.
    // The opener reads it after Show.
    const std::optional<std::string>& ConfirmedBootDrive() const { return confirmedBootDrive_; }

    tk::Image ImgTarvik;
    tk::Label lblWelcomeTitle;
    tk::Label lblDescription;
    tk::Label lblOwnership;
    tk::Label lblTextFrame;
    tk::Label lblWelcome;
    tk::Label lblWelcome1;
    tk::Label lblWelcome2;
    tk::Label lblWelcome3;
    tk::Label lblWelcome4;
    tk::Label lblTrueBootDrive;
    tk::DriveListBox drvBootDrive;
    tk::CommandButton cmdOK;
    tk::CommandButton cmdCancel;
    tk::CommandButton cmdHelp;

    // The user's actions by name: the drive of that letter chosen in the
    // list (its checks and question and all), OK (refused when no drive is
    // chosen that it takes), Cancel.
    [[nodiscard]] tk::Result<void> ChooseBootDrive(char letter);
    [[nodiscard]] tk::Result<void> PressOK();
    void PressCancel();

    // The help window, opened over this one.
    tk::FormSlot<windows::frmBootHelp> frmBootHelp;

private:
    std::optional<std::string> confirmedBootDrive_;
    void OnLoad();
    void ProposeDrive(char letter);
    void OnDriveChange();
    // GetDriveTypeA on the letter's root, as a 16-bit number.
    int DriveTypeOf(const std::string& letter) const;
    // The type the load recorded; 0 for a letter without one (Z).
    int RecordedType(const std::string& letter) const;
    bool HoldsMsdosSys(char letter) const;
    // The letter of the drive the list shows, upper case; empty for none.
    std::string ListedLetter() const;
    void OnOKClick();
    void OnHelpClick();

    run::Program& program_;
};

}  // namespace windows
