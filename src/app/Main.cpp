#include "app/Main.h"

#include <string>

#include "app/Application.h"
#include "msdossys/BootFailSafe.h"
#include "platform/system/Platform.h"
#include "profiles/FirstRun.h"
#include "toolkit/ClassicNumbers.h"
#include "run/Program.h"
#include "run/WindowPlacement.h"
#include "windows/frmNotWindows95/frmNotWindows95.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace app {
namespace {

std::string VersionText(const platform::Platform& platform) {
    return tk::Trim(std::to_string(platform.VersionMajor())) + "." + tk::Trim(std::to_string(platform.VersionMinor())) +
           "." + tk::Trim(std::to_string(platform.VersionRevision()));
}

// Windows before version 4 gets the fatal message and nothing else; a failed
// call leaves the major version 0, which counts as older.
bool IsWindows95OrLater(const platform::Platform& platform) {
    win::OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(win::OSVERSIONINFOA);
    (void)platform.GetVersionExA(&info);
    return info.dwMajorVersion >= 4;
}

void RefuseOlderWindows(Application& application) {
    auto& window = application.frmNotWindows95();
    run::CenterOnScreen(window);
    window.Show(true);
    application.GetProgram().GetDisplay().EndProgram();
}

// On a first run, or when "/OJ" forces it, the welcome wizard asks for the
// boot drive and makes the backup; without its OK the program ends.
void RunFirstRunStep(Application& application) {
    run::Program& program = application.GetProgram();
    if (!profiles::IsFirstRun(program.Store(), program.ProductName(), program.GetPlatform().CommandLine())) {
        program.SetStartupConfirmed(true);
        return;
    }
    auto& wizard = application.frmWelcome();
    run::CenterOnScreen(wizard);
    wizard.Show(true);
    if (const auto& drive = wizard.ConfirmedBootDrive()) {
        program.SetBootDrive(*drive);
        program.SetStartupConfirmed(true);
    }
    if (!program.StartupConfirmed()) program.GetDisplay().EndProgram();
}

}  // namespace

void SetUpSharedValues(Application& application) {
    run::Program& program = application.GetProgram();
    program.SetAppVersion(VersionText(program.GetPlatform()));
    program.SetSettingsChanged(false);
}

void RunFirstRunSteps(Application& application) {
    run::Program& program = application.GetProgram();
    RunFirstRunStep(application);
    msdossys::CleanUpBootFailSafe(program.GetPlatform(), program.GetDisplay(), program.BootDrive());
    profiles::RecordFirstRunOver(program.Store(), program.ProductName());
}

// The version gate touches neither shared value, so they are set first.
void Main(Application& application) {
    SetUpSharedValues(application);
    if (!IsWindows95OrLater(application.GetProgram().GetPlatform())) RefuseOlderWindows(application);
    RunFirstRunSteps(application);
    application.frmTarvik().Show(false);
}

}  // namespace app
