// A change of the boot drive on the Configuration page.
#include <cctype>

#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OriginalBackup.h"
#include "platform/system/Platform.h"

namespace windows {

void frmTarvik::OnBootDriveChange() {
    // The window's load reads the drive it selects itself; the caption names
    // that drive as after any change.
    if (selectingBootDrive_) {
        SetDriveCaption();
        return;
    }
    const std::string letter = ListedDriveLetter();
    if (letter.empty()) return;
    if (program_.GetPlatform().Files().Exists(msdossys::MsdosSysPath(letter[0]), true)) {
        program_.SetBootDrive(letter);
        msdosSysAtLoad_.reset();
        // A value that cannot be shown stops the load there; the list and
        // the caption follow as after a whole load.
        (void)LoadMsdosSys(UnshownValue::StopsTheLoad);
        KeepOriginalOfBootDrive("as first found, at a change of boot drive");
        FillBootMenuOptions();
    } else {
        TellMsdosSysNotFound(letter);
        // Going back is itself a change of drive, which reloads that drive's
        // file.
        (void)drvBootDrive.SetDrive(program_.BootDrive());
    }
    SetDriveCaption();
}

// A failure here is told by the write that would need the original.
void frmTarvik::KeepOriginalOfBootDrive(const std::string& cause) {
    if (!program_.KeepsOriginalOnLoad()) return;
    (void)msdossys::KeepOriginalIfNone(program_.GetPlatform(), program_.BootDriveLetter(), cause);
}

void frmTarvik::SetDriveCaption() { SetCaption(BootMsdosSys() + " - " + program_.ProductName()); }

std::string frmTarvik::ListedDriveLetter() const {
    const std::string& drive = drvBootDrive.Drive();
    if (drive.empty()) return {};
    const auto letter = platform::DriveLetter(drive);
    return letter ? std::string(1, *letter) : std::string();
}

std::string frmTarvik::BootMsdosSys() const { return msdossys::MsdosSysPath(program_.BootDriveLetter()); }

}  // namespace windows
