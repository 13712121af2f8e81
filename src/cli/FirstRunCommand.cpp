// first-run: the welcome wizard worked headless, for a machine set up
// without a screen.
#include <cctype>

#include "app/Main.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Session.h"
#include "msdossys/OriginalBackup.h"
#include "platform/system/Platform.h"
#include "run/Program.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace cli {
namespace {

// The drive chosen in the wizard's list as a person would (its checks and
// question and all), then OK; Cancel when the wizard cannot go on, which
// ends the program. What became of it.
tk::Result<void> WorkWizard(Session& session, windows::frmWelcome& wizard, const std::string& bootDrive) {
    HeadlessDisplay& display = session.Display();
    tk::Result<void> outcome = tk::Ok();
    if (!bootDrive.empty()) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(bootDrive[0])));
        outcome = wizard.ChooseBootDrive(letter);
        if (!outcome) display.Note("--boot-drive " + std::string(1, letter) + ": " + outcome.reason());
    }
    // A drive the wizard proposed and the person did not take: nothing more
    // is asked.
    if (outcome && !display.QuestionRefused()) {
        outcome = wizard.PressOK();
        if (!outcome) display.Note(outcome.reason() + "; give the boot drive with --boot-drive L");
    }
    wizard.PressCancel();
    return outcome;
}

}  // namespace

Outcome FirstRun(Session& session, const std::string& bootDrive) {
    // A boot drive named that cannot be used is told as for every command;
    // one without MSDOS.SYS is the wizard's to tell.
    if (!bootDrive.empty())
        TK_TRY(session.NeedUsableDrive(static_cast<char>(std::toupper(static_cast<unsigned char>(bootDrive[0])))));
    tk::Result<void> wizardOutcome = tk::Fail("the welcome wizard did not come up");
    session.Display().OnModal("frmWelcome", [&](tk::Form& form) {
        wizardOutcome = WorkWizard(session, static_cast<windows::frmWelcome&>(form), bootDrive);
    });
    app::RunFirstRunSteps(session.App());
    run::Program& program = session.Program();
    if (!session.RegistryKeeps())
        return session.Refuse("the registry keeps nothing of this run, so the first run is not recorded");
    TK_TRY(session.Outcome(wizardOutcome));
    platform::Platform& platform = program.GetPlatform();
    const auto original = msdossys::OriginalFileOf(platform, program.BootDriveLetter());
    const std::string backup = original.value_or(std::string("its original"));
    return Done{"Boot drive " + program.BootDrive() + ": its MSDOS.SYS is backed up as " + backup + "\n",
                {{"boot_drive", program.BootDrive()}, {"backup", backup}}};
}

}  // namespace cli
