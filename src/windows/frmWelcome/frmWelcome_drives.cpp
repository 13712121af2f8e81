// The welcome wizard's load, which proposes the drive holding MSDOS.SYS,
// and the check of every drive the list comes to show.
#include <cstdint>

#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "run/Program.h"
#include "run/WindowPlacement.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace windows {
namespace {

// The warning for a drive that is no fixed disk; empty for a fixed one.
std::string WarningLine(int type, const std::string& letter) {
    const std::string drive = "Drive " + letter;
    switch (type) {
    case 0: return drive + " is of an unknown type.";
    case 1: return drive + " does not have a root directory.";
    case 2: return drive + " is a removable drive.";
    case 3: return {};
    case 4: return drive + " is a remote drive.";
    case 5: return drive + " is a CD-ROM drive.";
    case 6: return drive + " is a RAM Disk.";
    default: return drive + " is of an unknown type.";
    }
}

}  // namespace

void frmWelcome::OnLoad() {
    run::ApplyCommonIcon(program_, *this);
    ImgTarvik.SetPicture(Icon());
    lblWelcomeTitle.SetCaption(program_.ProductName() + " V" + program_.AppVersion());
    SetCaption("Welcome to " + program_.ProductName());
    // Declining the first drive proposed brings back the drive the list
    // showed when the window opened.
    FallbackDrive = ListedLetter();
    for (char letter = 'A'; letter <= 'Y'; ++letter) {
        DriveTypes[static_cast<std::size_t>(letter - 'A')] = DriveTypeOf(std::string(1, letter));
        // No floppy drive is touched.
        if (letter == 'A' || letter == 'B') continue;
        if (HoldsMsdosSys(letter)) ProposeDrive(letter);
    }
    FallbackDrive = ListedLetter();
}

// Selecting the drive checks it as a user's choice would, question and all.
// OK is enabled only while the list still shows it (it was not declined).
void frmWelcome::ProposeDrive(char letter) {
    if (!drvBootDrive.SetDrive(std::string(1, letter))) return;
    FallbackDrive = ListedLetter();
    if (ListedLetter() == std::string(1, letter)) cmdOK.SetEnabled(true);
}

void frmWelcome::OnDriveChange() {
    cmdOK.SetEnabled(false);
    const std::string letter = ListedLetter();
    if (letter.empty()) return;
    const bool found = HoldsMsdosSys(letter[0]);
    tk::Display& display = program_.GetDisplay();
    if (const std::string warning = WarningLine(RecordedType(letter), letter); !warning.empty()) {
        const int answer = display.MsgBox(warning + "\r\nDo you really want to use this drive as your boot drive?",
                                          tk::vbYesNo + tk::vbQuestion, "Configuration Error");
        if (answer == tk::vbNo) {
            // Going back is itself a change of drive, checked in turn.
            (void)drvBootDrive.SetDrive(FallbackDrive);
            return;
        }
    }
    if (found) {
        cmdOK.SetEnabled(true);
        return;
    }
    display.MsgBox("The MSDOS.SYS configuration file was\r\nnot found on Drive " + letter +
                       ":\r\n\r\nlpease select the Boot Drive.",
                   tk::vbCritical, "Configuration Error");
}

int frmWelcome::DriveTypeOf(const std::string& letter) const {
    const std::string root = letter + ":\\";
    return static_cast<std::int16_t>(program_.GetPlatform().GetDriveTypeA(root.c_str()));
}

int frmWelcome::RecordedType(const std::string& letter) const {
    const int index = letter.empty() ? -1 : letter[0] - 'A';
    if (index < 0 || index >= static_cast<int>(DriveTypes.size())) return 0;
    return DriveTypes[static_cast<std::size_t>(index)];
}

// A root that cannot be read holds none.
bool frmWelcome::HoldsMsdosSys(char letter) const {
    return program_.GetPlatform().Files().Exists(msdossys::MsdosSysPath(letter), true);
}

std::string frmWelcome::ListedLetter() const {
    const auto letter = platform::DriveLetter(drvBootDrive.Drive());
    return letter ? std::string(1, *letter) : std::string();
}

tk::Result<void> frmWelcome::ChooseBootDrive(char letter) {
    const int index = drvBootDrive.IndexOfLetter(letter);
    if (index < 0) return tk::Fail(std::string("the wizard lists no drive ") + letter + ":");
    if (!drvBootDrive.UserSelectDrive(index))
        return tk::Fail(std::string("the drive ") + letter + ": cannot be chosen now");
    // A drive whose warning was answered No is not kept.
    if (ListedLetter() != std::string(1, letter))
        return tk::Fail(std::string("the drive ") + letter + ": was not taken");
    return tk::Ok();
}

tk::Result<void> frmWelcome::PressOK() {
    if (!cmdOK.UserClick()) return tk::Fail("no drive whose root holds MSDOS.SYS is chosen");
    // A backup that could not be made keeps the wizard open.
    if (IsLoaded() && IsVisible()) return tk::Fail("the backup of MSDOS.SYS could not be made; nothing was stored");
    return tk::Ok();
}

// Cancel of a wizard still shown; one that has gone needs none.
void frmWelcome::PressCancel() {
    if (IsLoaded() && IsVisible()) (void)cmdCancel.UserClick();
}

}  // namespace windows
