// defaults and restore: the two buttons of the Configuration page.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "msdossys/OriginalBackup.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

// The button's own message says that it is done.
int ClickConfigurationButton(Session& session, tk::CommandButton& button, const char* doneText) {
    session.ShowPageOf(button);
    (void)button.UserClick();
    return session.Outcome(session.Display().WasShown(doneText));
}

}  // namespace

int Defaults(Session& session) {
    windows::frmTarvik& w = session.Window();
    return ClickConfigurationButton(session, w.cmdReset, windows::frmTarvik::kDefaultsLoaded);
}

// A drive without MSDOS.SYS gets its original all the same, as on the
// window; one whose original was taken just now already holds it.
int Restore(Session& session) {
    windows::frmTarvik& w = session.Window();
    session.ShowPageOf(w.cmdRestoreOriginal);
    (void)w.cmdRestoreOriginal.UserClick();
    const HeadlessDisplay& display = session.Display();
    return session.Outcome(display.WasShown(windows::frmTarvik::kOriginalRestored) ||
                           display.WasShown(msdossys::kAlreadyOriginal));
}

}  // namespace cli
