// defaults and restore: the two buttons of the Configuration page.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/WriteReport.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

// The button's own message says that it is done.
Outcome ClickConfigurationButton(Session& session, tk::CommandButton& button, const char* doneText) {
    const Before before = TakeBefore(session);
    session.ShowPageOf(button);
    (void)button.UserClick();
    TK_TRY(session.Outcome(session.Display().WasShown(doneText)));
    return WriteDone(session, before, "");
}

}  // namespace

Outcome Defaults(Session& session) {
    windows::frmTarvik& w = session.Window();
    return ClickConfigurationButton(session, w.cmdReset, windows::frmTarvik::kDefaultsLoaded);
}

// A drive without MSDOS.SYS gets the backup all the same, as on the window.
Outcome Restore(Session& session) {
    windows::frmTarvik& w = session.Window();
    return ClickConfigurationButton(session, w.cmdRestoreOriginal, windows::frmTarvik::kOriginalRestored);
}

}  // namespace cli
