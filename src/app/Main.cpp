#include "app/Main.h"

#include <string>

#include "app/ClassicNumbers.h"
#include "app/Program.h"
#include "app/WindowPlacement.h"
#include "app/frmNotWindows95.h"
#include "mainwindow/frmTarvik.h"
#include "msdossys/BootFailSafe.h"
#include "platform/Platform.h"

namespace app {
namespace {

std::string VersionText(const platform::Platform& platform) {
    return Trim(std::to_string(platform.VersionMajor())) + "." + Trim(std::to_string(platform.VersionMinor())) + "." +
           Trim(std::to_string(platform.VersionRevision()));
}

// Windows before version 4 gets the fatal message and nothing else; a failed
// call leaves the major version 0, which counts as older.
bool IsWindows95OrLater(const platform::Platform& platform) {
    win::OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(win::OSVERSIONINFOA);
    platform.GetVersionExA(&info);
    return info.dwMajorVersion >= 4;
}

void RefuseOlderWindows(Program& program) {
    auto& window = program.frmNotWindows95();
    CenterOnScreen(window);
    window.Show(true);
    program.GetDisplay().EndProgram();
}

}  // namespace

void Main(Program& program) {
    program.AppVersion = VersionText(program.GetPlatform());
    program.Quote = "\"";
    if (!IsWindows95OrLater(program.GetPlatform())) RefuseOlderWindows(program);
    program.SettingsChanged = false;

    // The first-run step (the welcome wizard) belongs here.

    msdossys::CleanUpBootFailSafe(program.GetPlatform(), program.GetDisplay(), program.BootDrive);

    // Recording that the first run is over belongs here.

    // The load marks changes while it fills the controls; the window still
    // opens with nothing to apply.
    auto& main = program.frmTarvik();
    main.cmdApply.SetEnabled(false);
    main.Show(false);
}

}  // namespace app
