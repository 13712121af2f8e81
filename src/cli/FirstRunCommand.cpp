// first-run: the welcome wizard worked headless, for a machine set up
// without a screen.
#include <cctype>
#include <cstdio>

#include "app/Main.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "msdossys/OriginalBackup.h"
#include "platform/Platform.h"
#include "run/Program.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace cli {
namespace {

// The drive chosen in the wizard's list as a person would (its checks and
// question and all), then OK; Cancel when the wizard cannot go on, which
// ends the program.
void WorkWizard(Session& session, windows::frmWelcome& wizard, const std::string& bootDrive) {
    HeadlessDisplay& display = session.Display();
    // A drive the wizard proposed and the person did not take: nothing more
    // is asked.
    if (!display.QuestionRefused() && !bootDrive.empty()) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(bootDrive[0])));
        const int index = wizard.drvBootDrive.IndexOfLetter(letter);
        if (index < 0) {
            display.Note(std::string("--boot-drive ") + letter + ": the wizard lists no drive " + letter + ":");
        } else {
            (void)wizard.drvBootDrive.UserSelectDrive(index);
        }
    }
    if (!display.QuestionRefused() && !display.ToldOfAnError() && !wizard.cmdOK.UserClick())
        display.Note("no drive whose root holds MSDOS.SYS is chosen; give one with --boot-drive L");
    if (wizard.IsLoaded() && wizard.IsVisible()) (void)wizard.cmdCancel.UserClick();
}

}  // namespace

int FirstRun(Session& session, const std::string& bootDrive) {
    session.Display().OnModal("frmWelcome", [&session, &bootDrive](tk::Form& form) {
        WorkWizard(session, static_cast<windows::frmWelcome&>(form), bootDrive);
    });
    app::RunFirstRunSteps(session.App());
    run::Program& program = session.Program();
    if (!session.RegistryKeeps()) {
        session.Display().Note("the registry keeps nothing of this run, so the first run is not recorded");
        return kRefused;
    }
    platform::Platform& platform = program.GetPlatform();
    const std::string line = "Boot drive " + program.BootDrive() + ": its MSDOS.SYS is backed up as " +
                             platform.Files().Describe(msdossys::BackupPath(platform)) + "\n";
    std::fputs(line.c_str(), stdout);
    return session.Outcome(true);
}

}  // namespace cli
