/*
 * Holds the application for one subcommand and turns what happened on it into results with a
 * reason and an error kind. The Need methods are called before a subcommand acts and share
 * NeedDrive, which judges a check of MSDOS.SYS. Outcome is called after an action and combines its
 * result with what the display recorded meanwhile. Refuse reports a refusal that the command line
 * makes itself.
 */
#include "cli/Session.h"

#include "cli/CommandLine.h"
#include "msdossys/MsdosSysCheck.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {

Session::Session(platform::Platform& platform, HeadlessDisplay& display)
    : display_(display), application_(platform, display) {}

windows::frmTarvik& Session::Window() { return application_.frmTarvik(); }

tk::Result<void> Session::NeedMsdosSys() { return NeedBootDrive(false); }

tk::Result<void> Session::NeedUsableDrive() { return NeedBootDrive(true); }

// As the window's load found it, when it did: the file is not read again.
tk::Result<void> Session::NeedBootDrive(bool withoutMsdosSys) {
    // Window() comes first because it loads the window on the first call, and that load may
    // already hold the check used below.
    const windows::frmTarvik& w = Window();
    const char drive = w.GetProgram().BootDriveLetter();
    return NeedDrive(drive,
                     w.MsdosSysAtLoad() ? *w.MsdosSysAtLoad() : msdossys::CheckMsdosSys(Program().GetPlatform(), drive),
                     withoutMsdosSys);
}

tk::Result<void> Session::NeedUsableDrive(char drive) {
    return NeedDrive(drive, msdossys::CheckMsdosSys(Program().GetPlatform(), drive), true);
}

tk::Result<void> Session::NeedDrive(char drive, const msdossys::MsdosSysCheck& check, bool withoutMsdosSys) {
    if (check.found == msdossys::MsdosSysCheck::Found::Readable) return tk::Ok();
    platform::Platform& platform = Program().GetPlatform();
    const std::string file = platform.Files().Describe(msdossys::MsdosSysPath(drive));
    if (check.found == msdossys::MsdosSysCheck::Found::Missing) {
        // A missing file may also mean an unreadable drive, so readiness is asked for. A ready
        // drive passes only if the caller can do without the file; a drive that is not ready fails
        // either way.
        const bool ready = platform.Drives().Ready(drive);
        if (ready && withoutMsdosSys) return tk::Ok();
        return Refuse(file + (ready ? " does not exist" : ": the drive cannot be read"), tk::ErrorKind::Unusable);
    }
    return Refuse(file + " cannot be read: " + check.reason,
                  check.inUse ? tk::ErrorKind::InUse : tk::ErrorKind::Unusable);
}

bool Session::RegistryKeeps() { return Program().GetPlatform().RegistryNotice().empty(); }

tk::Result<void> Session::Outcome(const tk::Result<void>& action) {
    // Both display checks come before the action's own result, so an action that reports success
    // still fails if a question was refused or an unexpected window came up.
    if (display_.QuestionRefused())
        return tk::Fail("a question was answered No for want of --yes; nothing was changed");
    if (display_.UnexpectedWindow()) return tk::Fail("a window came up that the command line cannot work");
    if (action) return tk::Ok();
    const bool inUse = Program().GetPlatform().Files().LastFailure() == platform::FileError::InUse;
    const std::string& told = display_.LastSaid();
    return tk::Fail(told.empty() ? action.reason() : told, inUse ? tk::ErrorKind::InUse : action.kind());
}

tk::Error Session::Refuse(const std::string& why, tk::ErrorKind kind) {
    display_.Note(why);
    // Read back after Note, so the error carries the reason as the display recorded it.
    return tk::Fail(display_.LastSaid(), kind);
}

}  // namespace cli
