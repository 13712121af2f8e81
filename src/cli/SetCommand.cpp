// set: options changed on the main window as a person would, then Apply.
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OptionAssignment.h"
#include "cli/Session.h"
#include "cli/ValuesReport.h"
#include "cli/WriteReport.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "platform/base/TextLines.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

// The bytes Apply would write now, CR LF line ends and all.
std::string FileToWrite(Session& session) {
    run::Program& program = session.Program();
    const platform::Platform& platform = program.GetPlatform();
    const std::optional<std::string> current =
        platform.Files().ReadAll(msdossys::MsdosSysPath(program.BootDriveLetter()));
    return platform::JoinLinesCrLf(msdossys::MsdosSysLines(platform, session.Window().ShownValues(),
                                                           program.AppVersion(), current ? &*current : nullptr));
}

}  // namespace

// Every assignment is tried, so that all refusals are told at once; nothing
// is written unless the window took them all.
Outcome Set(Session& session, const CommandLine& line) {
    windows::frmTarvik& w = session.Window();
    TK_TRY(session.NeedMsdosSys());
    const Before before = TakeBefore(session);
    std::string refusals;
    for (const std::string& assignment : line.assignments) {
        const Assignment outcome = AssignOption(session, assignment, line.clamp);
        if (outcome.note) session.Display().Note(*outcome.note);
        if (outcome.refused) {
            session.Display().Note(*outcome.refused);
            refusals += (refusals.empty() ? "" : "; ") + session.Display().LastSaid();
        }
    }
    if (!refusals.empty()) {
        session.Display().Note("nothing was written");
        return tk::Fail(refusals + "; nothing was written");
    }
    if (line.dryRun) {
        TK_TRY(session.Outcome(tk::Ok()));
        const bool wouldWrite = w.HasChangesToApply();
        Done done = WriteDone(session, before, "");
        done.members.emplace_back("would_write", wouldWrite);
        done.members.emplace_back("would_be", OptionsJson(w.ShownValues()));
        if (wouldWrite) done.text = FileToWrite(session);
        else session.Display().Note("nothing to write: MSDOS.SYS already holds these values");
        return done;
    }
    if (!w.HasChangesToApply()) {
        session.Display().Note("nothing to write: MSDOS.SYS already holds these values");
        TK_TRY(session.Outcome(tk::Ok()));
        return WriteDone(session, before, "");
    }
    TK_TRY(session.Outcome(w.PressApply()));
    return WriteDone(session, before, "");
}

}  // namespace cli
