#include "app/Main.h"

#include <string>

#include "app/Application.h"
#include "msdossys/BootFailSafe.h"
#include "platform/Platform.h"
#include "toolkit/ClassicNumbers.h"
#include "run/Program.h"
#include "run/WindowPlacement.h"

namespace app {
namespace {

std::string VersionText(const platform::Platform& platform) {
    return tk::Trim(std::to_string(platform.VersionMajor())) + "." +
           tk::Trim(std::to_string(platform.VersionMinor())) + "." +
           tk::Trim(std::to_string(platform.VersionRevision()));
}

// Windows before version 4 gets the fatal message and nothing else; a failed
// call leaves the major version 0, which counts as older.
bool IsWindows95OrLater(const platform::Platform& platform) {
    win::OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(win::OSVERSIONINFOA);
    platform.GetVersionExA(&info);
    return info.dwMajorVersion >= 4;
}

void RefuseOlderWindows(Application& application) {
    auto& window = application.frmNotWindows95();
    run::CenterOnScreen(window);
    window.Show(true);
    application.GetProgram().GetDisplay().EndProgram();
}

}  // namespace

void Main(Application& application) {
    run::Program& program = application.GetProgram();
    program.AppVersion = VersionText(program.GetPlatform());
    if (!IsWindows95OrLater(program.GetPlatform())) RefuseOlderWindows(application);
    program.SettingsChanged = false;
    msdossys::CleanUpBootFailSafe(program.GetPlatform(), program.GetDisplay(), program.BootDrive);
    application.frmTarvik().Show(false);
}

}  // namespace app
