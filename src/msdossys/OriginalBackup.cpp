#include "msdossys/OriginalBackup.h"

#include "msdossys/MsdosSysFile.h"
#include "platform/Platform.h"
#include "platform/TextLines.h"
#include "toolkit/Display.h"

namespace msdossys {
namespace {

std::string Unreadable(const platform::DosFiles& files, const std::string& file) {
    return files.Describe(file) + " could not be read: " + files.LastErrorText();
}

void TellRestoreFailed(tk::Display& display, const std::string& sys, const std::string& step) {
    display.MsgBox("The original configuration could not be restored to " + sys + ":\r\n" + step + ".\r\n\r\n" + sys +
                       " has been left as it was.",
                   tk::vbCritical);
}

}  // namespace

std::string BackupPath(const platform::Platform& platform) { return platform.AppPath() + "\\MSDOS.BAK"; }

std::optional<std::string> BackUpMsdosSys(platform::DosFiles& files, char drive, const std::string& backup) {
    const std::string sys = MsdosSysPath(drive);
    const auto lines = files.ReadLines(sys);
    if (!lines) return Unreadable(files, sys);
    if (!files.WriteAllAtomically(backup, platform::JoinLinesCrLf(*lines)))
        return "the copy of " + sys + " could not be written to " + files.Describe(backup) + ": " +
               files.LastErrorText();
    return std::nullopt;
}

bool RestoreOriginalMsdosSys(platform::Platform& platform, tk::Display& display, char drive) {
    platform::DosFiles& files = platform.Files();
    const std::string backup = BackupPath(platform);
    if (!files.Exists(backup, false)) {
        display.MsgBox("The orignal copy of MSDOS.SYS was not found.\r\noriginal configuration cannot be restored.",
                       tk::vbExclamation);
        return false;
    }
    const std::string sys = MsdosSysPath(drive);
    const auto lines = files.ReadLines(backup);
    if (!lines) {
        TellRestoreFailed(display, sys, Unreadable(files, backup));
        return false;
    }
    const FileOutcome outcome = RewriteMsdosSys(files, drive, *lines);
    if (outcome.ok) return true;
    if (outcome.replaced) {
        display.MsgBox("The original configuration has been copied to " + sys + ", but:\r\n" + outcome.failedStep +
                           ".\r\n\r\n" + LeftAfterFailure(outcome, sys, MsdosOldPath(drive)),
                       tk::vbCritical);
        return true;
    }
    TellRestoreFailed(display, sys, outcome.failedStep);
    return false;
}

}  // namespace msdossys
