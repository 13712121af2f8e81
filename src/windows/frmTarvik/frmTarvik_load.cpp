// The window's load: its place, boot drive and help switch from the
// settings store, then the options from MSDOS.SYS.
#include "windows/frmTarvik/frmTarvik.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "toolkit/ClassicNumbers.h"
#include "run/Program.h"
#include "run/WindowPlacement.h"
#include "msdossys/MsdosSysCheck.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "profiles/WindowSettings.h"

namespace windows {
namespace {

// A stored position that is not a number counts as none stored.
float StoredPosition(const std::string& text) {
    std::optional<double> number = tk::ParseNumber(text);
    if (!number) return 0;
    auto value = static_cast<float>(*number);
    return std::isfinite(value) ? value : 0;
}

}  // namespace

void frmTarvik::OnLoad() {
    SetCaption("MSDOS.SYS - " + program_.ProductName());
    tabTarvik.BringToFront();
    fraInstantHelp.BringToFront();
    fraTab(Page::Boot).SetEnabled(true);
    fraTab(Page::Boot).BringToFront();
    run::ApplyCommonIcon(program_, *this);
    imgTarvik.SetPicture(Icon());
    const profiles::WindowSettings stored = profiles::ReadWindowSettings(program_.Store(), program_.ProductName());
    ReadStoredPlace(stored);
    ReadStoredBootDrive(stored);
    ReadStoredInstantHelp(stored);
    ShowBootDrive();
    if (Top() <= 0 && Left() <= 0) run::CenterOnScreen(*this);
    // BootDrive is known and shown from here on.
    FinishInterruptedWrite();
    LoadOptionsAtStart();
    KeepOriginalOfBootDrive("as first found, at the window's load");
    FillBootMenuOptions();
    // The load marks changes while it fills the controls; the window still
    // opens with nothing to apply.
    cmdApply.SetEnabled(false);
}

void frmTarvik::ReadStoredPlace(const profiles::WindowSettings& stored) {
    SetTop(StoredPosition(stored.top));
    SetLeft(StoredPosition(stored.left));
}

// A stored drive that the drive map no longer has counts as none stored.
// Without C: either, the boot drive is the drive the list shows.
void frmTarvik::ReadStoredBootDrive(const profiles::WindowSettings& stored) {
    const auto& drives = program_.GetPlatform().Drives();
    char letter = program_.BootDriveOfThisRun().value_or(platform::DriveLetter(stored.bootDrive).value_or('C'));
    if (!drives.Find(letter)) letter = 'C';
    if (drives.Find(letter)) {
        program_.SetBootDrive(std::string(1, letter));
    } else {
        const std::string listed = ListedDriveLetter();
        program_.SetBootDrive(listed.empty() ? "C" : listed);
    }
}

void frmTarvik::ShowBootDrive() {
    selectingBootDrive_ = true;
    (void)drvBootDrive.SetDrive(program_.BootDrive());
    selectingBootDrive_ = false;
}

// Anything but a number that rounds to a check-box value counts as none
// stored, which shows the help.
void frmTarvik::ReadStoredInstantHelp(const profiles::WindowSettings& stored) {
    std::optional<double> number = tk::ParseNumber(stored.showInstantHelp);
    int value = number ? static_cast<int>(std::clamp(tk::RoundHalfEven(*number), -1.0, 3.0)) : tk::vbChecked;
    if (!chkShowInstantHelp.SetValue(value)) (void)chkShowInstantHelp.SetValue(tk::vbChecked);
}

// A write killed on its way leaves its working files in the root; they are
// put right before MSDOS.SYS is read, so the window shows the file Windows
// will read.
void frmTarvik::FinishInterruptedWrite() {
    const char drive = program_.BootDriveLetter();
    const auto finished = msdossys::FinishInterruptedWrite(program_.GetPlatform().Files(), drive);
    if (finished) return;
    program_.GetDisplay().MsgBox("What an interrupted write left on drive " + std::string(1, drive) +
                                     ": could not be put right:\r\n" + finished.reason() + ".",
                                 tk::vbCritical);
}

// The user learns at once when the boot drive has no MSDOS.SYS to show; the
// window then shows the defaults.
// MSDOS.SYS is read once for both.
void frmTarvik::LoadOptionsAtStart() {
    const msdossys::MsdosSysRead read = msdossys::ReadMsdosSys(program_.GetPlatform(), program_.BootDriveLetter());
    msdosSysAtLoad_ = read.check;
    TellIfMsdosSysUnusable(read.check);
    ShowMsdosSysShowingDefaults(msdossys::ReadMsdosSysValues(read.file));
}

}  // namespace windows
