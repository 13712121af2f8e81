// defaults and restore: the two buttons of the Configuration page.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/WriteReport.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

// One of the page's buttons pressed; what it did to MSDOS.SYS. A drive that
// cannot be used is told before, as for every command.
template <class Press>
Outcome PressConfigurationButton(Session& session, Press press) {
    TK_TRY(session.NeedUsableDrive());
    const Before before = TakeBefore(session);
    TK_TRY(session.Outcome(press(session.Window())));
    return WriteDone(session, before, "");
}

}  // namespace

Outcome Defaults(Session& session) {
    return PressConfigurationButton(session, [](windows::frmTarvik& w) { return w.PressLoadDefaults(); });
}

// A drive without MSDOS.SYS gets its original all the same, as on the
// window; one whose original was taken just now already holds it.
Outcome Restore(Session& session) {
    return PressConfigurationButton(session, [](windows::frmTarvik& w) { return w.PressRestoreOriginal(); });
}

}  // namespace cli
