#pragma once
#include <optional>
#include <string>

#include "profiles/SettingsStore.h"
#include "toolkit/FormSlot.h"

namespace platform { class Platform; }
namespace tk { class Display; }

namespace run {

class frmCommon;

// One run of the program: the platform and the display it works on, the
// settings store and the values every window shares. The windows themselves
// belong to whoever opens them; only the hidden window that holds the common
// icon lives here, beside the helpers that use it.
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
    static inline const std::string Quote{"\""};
    bool SettingsChanged = false;
    bool StartupConfirmed = false;
    std::string BootDrive;
    // A boot drive given for this run alone (tarvik95-cli --boot-drive): the
    // main window's load takes it in place of the stored one, and nothing
    // of it is stored.
    std::optional<char> BootDriveOfThisRun;
    // The window's load and a change of boot drive keep the drive's
    // MSDOS.SYS as its original when it has none, since a write may follow.
    // The command line leaves it off: its reading commands keep nothing, and
    // its writes keep the original themselves.
    bool KeepsOriginalOnLoad = false;
    // The boot drive's letter; C before one is known.
    char BootDriveLetter() const { return BootDrive.empty() ? 'C' : BootDrive[0]; }
    std::string WinDir;
    std::string WinBootDir;
    std::string HostWinBootDrv;
    bool ProfileListValid = false;

private:
    platform::Platform& platform_;
    tk::Display& display_;
    profiles::SettingsStore store_;

public:
    tk::FormSlot<run::frmCommon> frmCommon;
};

}  // namespace run
