// set: options changed on the main window as a person would, then Apply.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OptionAssignment.h"
#include "cli/Session.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/Platform.h"
#include "platform/TextLines.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace cli {
namespace {

// The bytes Apply would write now, CR LF line ends and all.
void PrintFileToWrite(Session& session) {
    run::Program& program = session.Program();
    const platform::Platform& platform = program.GetPlatform();
    const std::optional<std::string> current =
        platform.Files().ReadAll(msdossys::MsdosSysPath(program.BootDriveLetter()));
    const std::string bytes = platform::JoinLinesCrLf(msdossys::MsdosSysLines(
        platform, session.Window().ShownValues(), program.AppVersion(), current ? &*current : nullptr));
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace

// Every assignment is tried, so that all refusals are told at once; nothing
// is written unless the window took them all.
int Set(Session& session, const std::vector<std::string>& assignments, bool dryRun) {
    windows::frmTarvik& w = session.Window();
    if (!session.MsdosSysReadable()) return kRefused;
    bool allTaken = true;
    for (const std::string& assignment : assignments) {
        const Assignment outcome = AssignOption(session, assignment);
        if (outcome.note) session.Display().Note(*outcome.note);
        if (outcome.refused) {
            session.Display().Note(*outcome.refused);
            allTaken = false;
        }
    }
    if (!allTaken) {
        session.Display().Note("nothing was written");
        return kRefused;
    }
    if (!w.cmdApply.Enabled()) {
        session.Display().Note("nothing to write: MSDOS.SYS already holds these values");
        return session.Outcome(true);
    }
    if (dryRun) {
        PrintFileToWrite(session);
        return session.Outcome(true);
    }
    (void)w.cmdApply.UserClick();
    // Apply is disabled again only after a write that worked.
    return session.Outcome(!w.cmdApply.Enabled());
}

}  // namespace cli
