#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/files/DosFiles.h"
#include "platform/system/DriveIdentity.h"
#include "platform/base/DriveMap.h"
#include "platform/system/OwnDisks.h"
#include "platform/base/OwnFolder.h"
#include "platform/ini/ProfileSnapshot.h"
#include "platform/base/WinTypes.h"

namespace platform {

class Registry;

// How a run's platform is set up. The front end fills it from its command
// line and the XDG folders; tests fill it with temporary folders.
struct PlatformConfig {
    DriveMap drives;
    // The per-user registry database; created when missing, with its folder
    // unless told not to make one.
    std::filesystem::path registryFile;
    bool makeRegistryFolder = true;
    // The program's own folder (Linux path); created on first use and shown
    // to the program as a DOS path on a mapped drive. It also keeps what
    // tells the registry file as the program last left it.
    std::filesystem::path programFolder;
    // The command line after the front end took its own options out.
    std::vector<std::string> arguments;
    // The mount table and block devices that tell which drives are
    // partitions of this computer's disks.
    SystemTables systemTables;
};

// The defaults of a user's session: registry in $XDG_CONFIG_HOME/tarvik95,
// program folder $XDG_DATA_HOME/tarvik95 (with the usual fall-backs to
// ~/.config and ~/.local/share).
std::filesystem::path DefaultRegistryFile();
std::filesystem::path DefaultProgramFolder();

// What became of a log-off, shut-down or restart request: accepted, or
// refused with the reason the login manager gave (may be empty).
struct ExitAnswer {
    ExitAnswer(bool accepted) : accepted(accepted) {}  // a plain yes or no
    ExitAnswer(bool accepted, std::string reason) : accepted(accepted), reason(std::move(reason)) {}
    bool accepted;
    std::string reason;
};

// The log-off, shut-down and restart request. The default sends it to the
// login manager on the system bus.
using ExitRequestHandler = std::function<ExitAnswer(win::UINT flags)>;
ExitRequestHandler LoginManagerExitHandler();

// The Windows platform as the program sees it, on Linux. Members carry the
// Windows names, arguments and results the program relies on.
class Platform {
public:
    explicit Platform(PlatformConfig config);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Empty when the registry database opened; otherwise why it did not (a
    // corrupt file, a file that is not a registry). Such a file is never
    // replaced or emptied; every registry call then fails with ERROR_BADDB.
    const std::string& RegistryError() const;
    // Empty while the settings are kept in the registry file; otherwise why
    // they are not (a read-only file or folder, a full disk), to be told
    // once at start. The registry calls then work on a copy in memory.
    const std::string& RegistryNotice() const;
    // How many whole-file checks of the registry ran at its open: none
    // when the file is as this program last left it.
    int RegistryChecksRun() const;

    // --- Windows functions ---
    // Fails (returns 0, leaves the record alone) unless the size field is 148.
    [[nodiscard]] win::BOOL GetVersionExA(win::OSVERSIONINFOA* info) const;
    [[nodiscard]] win::UINT GetDriveTypeA(const char* rootPath) const;

    [[nodiscard]] win::DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                                      char* buffer, win::DWORD size, const char* fileName) const;
    [[nodiscard]] win::BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                                       const char* fileName);
    // The file (an ANSI path) read once, for many GetPrivateProfileStringA
    // answers; a file that cannot be read answers as a missing one, and
    // Files().LastError() says why.
    [[nodiscard]] ProfileSnapshot ReadProfileSnapshot(const char* fileName) const;

    [[nodiscard]] win::BOOL ExitWindowsEx(win::UINT flags, win::DWORD reserved);
    // Why the last ExitWindowsEx was refused, in a sentence; empty when it
    // was accepted or no reason was given.
    const std::string& ExitRefusal() const { return exitRefusal_; }

    [[nodiscard]] win::LONG RegOpenKeyExA(win::HKEY key, const char* subKey, win::DWORD options, win::REGSAM access,
                                          win::HKEY* result);
    [[nodiscard]] win::LONG RegCreateKeyExA(win::HKEY key, const char* subKey, win::DWORD reserved, char* keyClass,
                                            win::DWORD options, win::REGSAM access, void* security, win::HKEY* result,
                                            win::DWORD* disposition);
    [[nodiscard]] win::LONG RegSetValueExA(win::HKEY key, const char* valueName, win::DWORD reserved, win::DWORD type,
                                           const win::BYTE* data, win::DWORD dataSize);
    // dataSize: in, the buffer's size in bytes; out, the bytes of the value
    // with its terminating NUL. ERROR_MORE_DATA when the buffer is too small.
    [[nodiscard]] win::LONG RegQueryValueExA(win::HKEY key, const char* valueName, win::DWORD* reserved,
                                             win::DWORD* type, win::BYTE* data, win::DWORD* dataSize);
    // nameLength: in, the buffer's size in characters; out, the name's
    // length without its NUL. ERROR_NO_MORE_ITEMS past the last subkey.
    [[nodiscard]] win::LONG RegEnumKeyExA(win::HKEY key, win::DWORD index, char* name, win::DWORD* nameLength,
                                          win::DWORD* reserved, char* keyClass, win::DWORD* classLength,
                                          win::FILETIME* lastWriteTime);
    // Deletes the key with all its values and subkeys.
    [[nodiscard]] win::LONG RegDeleteKeyA(win::HKEY key, const char* subKey);
    win::LONG RegCloseKey(win::HKEY key);
    // The registry calls in between share one transaction, kept as one step
    // by EndRegistryBatch(true) or not at all; RegistryBatch holds one.
    [[nodiscard]] win::LONG BeginRegistryBatch();
    [[nodiscard]] win::LONG EndRegistryBatch(bool keep);

    void GlobalMemoryStatus(win::MEMORYSTATUS* status) const;
    // The 64-bit figures; fails unless the size field is 64.
    [[nodiscard]] win::BOOL GlobalMemoryStatusEx(win::MEMORYSTATUSEX* status) const;

    // The user's locale settings; only LOCALE_STHOUSAND, the digit-group
    // separator of LC_NUMERIC ("," where the locale has none, as the C
    // locale). Returns the characters written with the NUL; with size 0, the
    // size needed; 0 when the buffer is too small or the item unknown.
    [[nodiscard]] int GetLocaleInfoA(win::LCID locale, win::LCTYPE type, char* data, int size) const;

    // --- Files on DOS paths ---
    DosFiles& Files() { return files_; }
    const DosFiles& Files() const { return files_; }
    const DriveMap& Drives() const { return config_.drives; }
    // What a drive stands for, for the program's own record of it.
    [[nodiscard]] std::optional<DriveIdentity> IdentifyDrive(char letter) const {
        return platform::IdentifyDrive(config_.drives, letter);
    }
    // Whether restarting this computer starts the system of the drive anew:
    // the drive is a folder at the root of a partition of this computer's
    // own disks, not a disk image, a copy, a loop or FUSE mount or a
    // network share.
    [[nodiscard]] bool DriveBootsThisComputer(char letter) const;

    // --- The program's own folder, on Linux, never reached through a link ---
    const OwnFolder& OwnFiles() const { return ownFiles_; }

    // --- Process facts ---
    // The program's command line as one text: the arguments joined by spaces.
    std::string CommandLine() const;
    const std::vector<std::string>& Arguments() const { return config_.arguments; }
    // The program's own folder as a DOS path without a trailing backslash.
    std::string AppPath() const;
    int VersionMajor() const;         // 2
    int VersionMinor() const;         // 0
    int VersionRevision() const;      // 1
    std::string ProductName() const;  // "Tarvik 95"
    LocalTime Now() const { return clock_->Now(); }

    // --- What tests put in place ---
    void SetClock(std::shared_ptr<const Clock> clock);
    void SetExitRequestHandler(ExitRequestHandler handler);
    void SetReportedVersion(win::DWORD major, win::DWORD minor, win::DWORD build);
    // The file the memory figures are read from, in the form of /proc/meminfo.
    void SetMemInfoFile(std::filesystem::path file) { memInfoFile_ = std::move(file); }
    // The locale the numeric settings come from, by name ("de_DE.UTF-8");
    // empty, the one the environment gives LC_NUMERIC.
    void SetUserLocale(std::string name) { userLocale_ = std::move(name); }

private:
    PlatformConfig config_;
    DosFiles files_;
    OwnFolder ownFiles_;
    std::unique_ptr<Registry> registry_;
    std::shared_ptr<const Clock> clock_;
    ExitRequestHandler exitHandler_;
    std::string exitRefusal_;
    win::DWORD versionMajor_ = 4, versionMinor_ = 0, versionBuild_ = 950;
    std::filesystem::path memInfoFile_ = "/proc/meminfo";
    std::string userLocale_;
};

}  // namespace platform
