#include "msdossys/OriginalBackup.h"

#include "msdossys/DriveStore.h"
#include "msdossys/History.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "platform/base/TextLines.h"
#include "toolkit/Display.h"

namespace msdossys {
namespace {

std::string Unreadable(const platform::DosFiles& files, const std::string& file) {
    return files.Describe(file) + " could not be read: " + files.LastErrorText();
}

// `left`: what the drive holds now, when not MSDOS.SYS as it was.
void TellRestoreFailed(tk::Display& display, const std::string& sys, const std::string& step,
                       const std::string& left = {}) {
    display.MsgBox("The original configuration could not be restored to " + sys + ":\r\n" + step + ".\r\n\r\n" +
                       (left.empty() ? sys + " has been left as it was." : left),
                   tk::vbCritical);
}

void TellNotFound(tk::Display& display) {
    display.MsgBox(
        "The orignal copy of MSDOS.SYS was not found.\r\noriginal "
        "configuration cannot be restored.",
        tk::vbExclamation);
}

std::string OfDrive(const DriveStore& store) { return "the original of drive " + store.Summary(); }

}  // namespace

tk::Result<std::string> OriginalFileOf(const platform::Platform& platform, char drive) {
    auto store = DriveStore::Open(platform, drive);
    TK_TRY(store);
    return store->Describe("MSDOS.BAK");
}

tk::Result<void> BackUpMsdosSys(const platform::Platform& platform, char drive) {
    const std::string sys = MsdosSysPath(drive);
    const platform::DosFiles& files = platform.Files();
    const auto lines = files.ReadLines(sys);
    if (!lines) return tk::Fail(Unreadable(files, sys));
    auto store = DriveStore::Open(platform, drive);
    if (!store) return tk::Fail("the copy of " + sys + " could not be kept: " + store.reason());
    if (auto kept = store->SetOriginal(platform::JoinLinesCrLf(*lines), "first run"); !kept)
        return tk::Fail("the copy of " + sys + " could not be written as " + OfDrive(*store) + ": " + kept.reason());
    return tk::Ok();
}

tk::Result<void> KeepOriginalIfNone(const platform::Platform& platform, char drive, const std::string& cause) {
    auto store = DriveStore::Open(platform, drive);
    TK_TRY(store);
    auto original = store->Original();
    TK_TRY(original);
    if (*original) return tk::Ok();
    const auto current = platform.Files().ReadAll(MsdosSysPath(drive));
    if (!current) return tk::Ok();
    return store->SetOriginal(*current, cause);
}

RestoreOutcome RestoreOriginalMsdosSys(platform::Platform& platform, tk::Display& display, char drive) {
    platform::DosFiles& files = platform.Files();
    const std::string sys = MsdosSysPath(drive);
    auto store = DriveStore::Open(platform, drive);
    if (!store) {
        TellRestoreFailed(display, sys, "its original cannot be found: " + store.reason());
        return RestoreOutcome::NotRestored;
    }
    auto original = store->Original();
    if (!original) {
        TellRestoreFailed(display, sys, OfDrive(*store) + " could not be read: " + original.reason());
        return RestoreOutcome::NotRestored;
    }
    if (!*original) {
        // Met for the first time: what it holds is its original.
        const auto current = files.ReadAll(sys);
        if (!current && files.LastFailure() == platform::FileError::NotFound) {
            TellNotFound(display);
            return RestoreOutcome::NotRestored;
        }
        if (!current) {
            TellRestoreFailed(display, sys, Unreadable(files, sys));
            return RestoreOutcome::NotRestored;
        }
        if (auto kept = store->SetOriginal(*current, "as first found, by Restore Original Configuration"); !kept) {
            TellRestoreFailed(display, sys, OfDrive(*store) + " could not be kept: " + kept.reason());
            return RestoreOutcome::NotRestored;
        }
        return RestoreOutcome::AlreadyOriginal;
    }
    const WriteOutcome outcome = RewriteMsdosSys(files, drive, platform::SplitLines(**original),
                                                 KeepInHistory(platform, drive, "Restore Original Configuration"));
    if (outcome) return RestoreOutcome::Restored;
    if (outcome.error().replaced) {
        display.MsgBox("The original configuration has been copied to " + sys + ", but:\r\n" + outcome.reason() +
                           ".\r\n\r\n" + LeftAfterFailure(outcome.error(), sys, MsdosOldPath(drive)),
                       tk::vbCritical);
        return RestoreOutcome::Restored;
    }
    TellRestoreFailed(
        display, sys, outcome.reason(),
        outcome.error().changedMeanwhile ? LeftAfterFailure(outcome.error(), sys, MsdosOldPath(drive)) : std::string());
    return RestoreOutcome::NotRestored;
}

}  // namespace msdossys
