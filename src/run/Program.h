#pragma once
#include <optional>
#include <string>
#include <utility>

#include "profiles/SettingsStore.h"
#include "toolkit/FormSlot.h"

namespace platform {
class Platform;
}
namespace tk {
class Display;
}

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

    // Shared values, under the names the program has always used; each is
    // changed through its one setter.
    const std::string& AppVersion() const { return appVersion_; }
    void SetAppVersion(std::string version) { appVersion_ = std::move(version); }
    static inline const std::string Quote{"\""};
    bool SettingsChanged() const { return settingsChanged_; }
    void SetSettingsChanged(bool changed) { settingsChanged_ = changed; }
    bool StartupConfirmed() const { return startupConfirmed_; }
    void SetStartupConfirmed(bool confirmed) { startupConfirmed_ = confirmed; }
    const std::string& BootDrive() const { return bootDrive_; }
    void SetBootDrive(std::string drive) { bootDrive_ = std::move(drive); }
    // A boot drive given for this run alone (tarvik95-cli --boot-drive): the
    // main window's load takes it in place of the stored one, and nothing
    // of it is stored.
    std::optional<char> BootDriveOfThisRun() const { return bootDriveOfThisRun_; }
    void SetBootDriveOfThisRun(std::optional<char> letter) { bootDriveOfThisRun_ = letter; }
    // The window's load and a change of boot drive keep the drive's
    // MSDOS.SYS as its original when it has none, since a write may follow.
    // The command line leaves it off: its reading commands keep nothing, and
    // its writes keep the original themselves.
    bool KeepsOriginalOnLoad() const { return keepsOriginalOnLoad_; }
    void SetKeepsOriginalOnLoad(bool keeps) { keepsOriginalOnLoad_ = keeps; }
    // The boot drive's letter; C before one is known.
    char BootDriveLetter() const { return bootDrive_.empty() ? 'C' : bootDrive_[0]; }
    const std::string& WinDir() const { return winDir_; }
    void SetWinDir(std::string path) { winDir_ = std::move(path); }
    const std::string& WinBootDir() const { return winBootDir_; }
    void SetWinBootDir(std::string path) { winBootDir_ = std::move(path); }
    const std::string& HostWinBootDrv() const { return hostWinBootDrv_; }
    void SetHostWinBootDrv(std::string drive) { hostWinBootDrv_ = std::move(drive); }
    // Whether the main window's profile list still holds what the store has.
    bool ProfileListValid() const { return profileListValid_; }
    void SetProfileListValid(bool valid) { profileListValid_ = valid; }

private:
    platform::Platform& platform_;
    tk::Display& display_;
    profiles::SettingsStore store_;
    std::string appVersion_;
    bool settingsChanged_ = false;
    bool startupConfirmed_ = false;
    std::string bootDrive_;
    std::optional<char> bootDriveOfThisRun_;
    std::string winDir_;
    std::string winBootDir_;
    std::string hostWinBootDrv_;
    bool profileListValid_ = false;
    bool keepsOriginalOnLoad_ = false;

public:
    tk::FormSlot<run::frmCommon> frmCommon;
};

}  // namespace run
