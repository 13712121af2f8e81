#pragma once
#include "run/Program.h"
#include "toolkit/FormSlot.h"

// The windows are named only: who uses one includes its header, so what
// stands above the program does not see them.
namespace windows {
class frmNotWindows95;
class frmTarvik;
class frmWelcome;
}  // namespace windows

namespace app {

// A run of the program with the windows its start-up opens: the main window,
// the version-error window and the welcome wizard. Each window owns the slots of the dialogs it
// opens in turn.
class Application {
public:
    Application(platform::Platform& platform, tk::Display& display);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    run::Program& GetProgram() { return program_; }

private:
    run::Program program_;

public:
    // Declared after the program, whose store they use while they load.
    tk::FormSlot<windows::frmTarvik> frmTarvik;
    tk::FormSlot<windows::frmNotWindows95> frmNotWindows95;
    tk::FormSlot<windows::frmWelcome> frmWelcome;
};

}  // namespace app
