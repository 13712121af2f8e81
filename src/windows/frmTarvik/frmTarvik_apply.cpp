// Apply, OK, Cancel, the close box and the Restart page.
#include "toolkit/ClassicNumbers.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "msdossys/DriveLock.h"
#include "msdossys/MsdosSysCheck.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "profiles/WindowSettings.h"

namespace windows {
void frmTarvik::SaveWindowSettings() {
    const std::string listed = ListedDriveLetter();
    profiles::SaveWindowSettings(
        program_.Store(), program_.ProductName(),
        {tk::SingleText(Top()), tk::SingleText(Left()), listed.empty() ? program_.BootDrive() : listed,
         std::to_string(chkShowInstantHelp.Value())});
}

// A failed or refused write keeps everything as it was, so the user can try
// again.
void frmTarvik::OnApplyClick() {
    if (!WriteOverMsdosSys()) return;
    program_.SetSettingsChanged(false);
    cmdApply.SetEnabled(false);
}

// MSDOS.SYS is complete on disk before Windows is asked to restart; after a
// failed or refused write the window stays, and nothing is asked of Windows.
void frmTarvik::OnOKClick() {
    SaveWindowSettings();
    if (cmdApply.Enabled() && !WriteOverMsdosSys()) return;
    if (std::optional<unsigned> flags = RestartFlags()) {
        if (BootDriveBootsThisComputer()) RequestRestart(*flags);
        else TellRestartTheBootingMachine();
    }
    program_.GetDisplay().EndProgram();
}

// A log-off, shut-down or restart of this computer starts Windows 95 anew
// only when this computer boots from the drive; for a virtual machine's
// disk, a copy or a share it would only close the user's programs.
bool frmTarvik::BootDriveBootsThisComputer() const {
    return program_.GetPlatform().DriveBootsThisComputer(program_.BootDriveLetter());
}

void frmTarvik::TellRestartTheBootingMachine() {
    const char letter = program_.BootDriveLetter();
    const bool image = program_.GetPlatform().Drives().IsImage(letter);
    const std::string what =
        image ? "is the disk image of a virtual machine" : "is not a partition of one of this computer's own disks";
    const std::string restart = image ? "the virtual machine" : "the machine that boots from this drive";
    program_.GetDisplay().MsgBox("The boot drive " + std::string(1, letter) + ": " + what +
                                     ", so this computer is not restarted.\r\n\r\nRestart " + restart +
                                     " for the new options to take effect.",
                                 tk::vbExclamation);
}

// A new file in place of a missing one would start Windows without its
// [Paths], and one that cannot be read leaves nothing to keep as MSDOS.OLD.
// The file is read once, for the check and as the MSDOS.OLD to keep, and
// the drive's root and names are looked up once for the read and the write.
// No other program writes to the drive from the read to the write's end.
bool frmTarvik::WriteOverMsdosSys() {
    if (!program_.SettingsChanged()) return true;
    const auto lock = msdossys::LockForWriting(program_.GetPlatform().Files(), program_.BootDriveLetter());
    if (!lock) {
        TellWriteFailed(lock.error());
        return false;
    }
    const platform::DosFiles::Hold hold(program_.GetPlatform().Files());
    const msdossys::MsdosSysRead current = msdossys::ReadMsdosSys(program_.GetPlatform(), program_.BootDriveLetter());
    if (!MsdosSysCanBeReplaced(current.check)) return false;
    return WriteMsdosSys(current.file.Text());
}

void frmTarvik::OnCancelClick() {
    SaveWindowSettings();
    program_.GetDisplay().EndProgram();
}

// The close box: as Cancel, nothing is written.
void frmTarvik::OnUnload() {
    SaveWindowSettings();
    program_.GetDisplay().EndProgram();
}

void frmTarvik::OnRestartOptionClick(bool restarts) {
    chkForceTasks.SetEnabled(restarts);
    // The box ticks itself only for a request that will be sent: forcing
    // this computer's programs to close does nothing for another machine.
    const bool force = restarts && BootDriveBootsThisComputer();
    (void)chkForceTasks.SetValue(force ? tk::vbChecked : tk::vbUnchecked);
}

// The flag word of the chosen action; none for "Do Not Restart".
std::optional<unsigned> frmTarvik::RestartFlags() const {
    if (optDoNotRestart.Value()) return std::nullopt;
    unsigned flags = win::EWX_LOGOFF;
    if (optShutdown.Value()) flags = win::EWX_SHUTDOWN;
    if (optRestartComputer.Value()) flags = win::EWX_REBOOT;
    if (chkForceTasks.Value() == tk::vbChecked) flags += win::EWX_FORCE;
    return flags;
}

// A refused request is told, with the login manager's reason; the program
// ends as usual afterwards.
void frmTarvik::RequestRestart(unsigned flags) {
    if (program_.GetPlatform().ExitWindowsEx(flags, 0) != 0) return;
    const unsigned action = flags & ~win::EWX_FORCE;
    const char* text = action == win::EWX_REBOOT     ? "Windows could not be restarted."
                       : action == win::EWX_SHUTDOWN ? "Windows could not be shut down."
                                                     : "Windows could not log off the current user.";
    const std::string& reason = program_.GetPlatform().ExitRefusal();
    program_.GetDisplay().MsgBox(reason.empty() ? std::string(text) : text + std::string("\r\n\r\n") + reason,
                                 tk::vbExclamation);
}

}  // namespace windows
