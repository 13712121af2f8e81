#pragma once
#include <string>

#include "profiles/SettingsStore.h"
#include "toolkit/FormSlot.h"

namespace platform { class Platform; }
namespace tk { class Display; }
namespace mainwindow { class frmTarvik; }

namespace app {

class frmCommon;
class frmNotWindows95;

// One run of the program: the platform and the display it works on, the
// settings store, the values every window shares, and the windows. A window
// is made and loaded on its first use and made afresh after it was unloaded.
class Program {
public:
    Program(platform::Platform& platform, tk::Display& display);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::Platform& GetPlatform() const { return platform_; }
    tk::Display& GetDisplay() const { return display_; }
    profiles::SettingsStore& Store() { return store_; }
    // "Tarvik 95": the application key of the store and the title of
    // message boxes that give none.
    std::string ProductName() const;

    // Shared values, under the names the program has always used.
    std::string AppVersion;
    std::string Quote;
    bool SettingsChanged = false;
    bool StartupConfirmed = false;
    std::string BootDrive;
    std::string WinDir;
    std::string WinBootDir;
    std::string HostWinBootDrv;
    bool ProfileListValid = false;

private:
    platform::Platform& platform_;
    tk::Display& display_;
    profiles::SettingsStore store_;

public:
    // The windows; declared after the store, which they use while they load.
    tk::FormSlot<mainwindow::frmTarvik> frmTarvik;
    tk::FormSlot<app::frmCommon> frmCommon;
    tk::FormSlot<app::frmNotWindows95> frmNotWindows95;
};

}  // namespace app
