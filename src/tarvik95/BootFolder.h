#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/Platform.h"
#include "toolkit/Result.h"

namespace qtui {

struct CommandLine;

// Started with no drive of its own (the desktop entry runs plain tarvik95),
// the program would see only Z: = /. The front end then finds the folder or
// disk image that holds the boot drive and maps it as C: before the program
// starts.

// Where the front end keeps the folder it was last given: below
// HKEY_CURRENT_USER, apart from the program's own settings.
inline constexpr const char* kFrontEndKey = "Software\\Tarvik 95 Front End";
inline constexpr const char* kBootFolderValue = "Boot Folder";

inline constexpr const char* kBootFolderTitle = "Choose the folder or disk image that holds the Windows 95 boot drive";

// Asks the person for a folder or file under the given title; none when
// they cancel.
using FolderChooser = std::function<std::optional<std::filesystem::path>(const std::string& title)>;
// Qt's own file dialog (not the desktop's, which takes either a folder or a
// file, never both), whose Choose takes a folder or a file.
std::optional<std::filesystem::path> ChooseFolderInDialog(const std::string& title);
// Tells the person why a choice cannot be used.
using ChoiceTeller = std::function<void(const std::string& why)>;
// In a message box.
void TellInMessageBox(const std::string& why);

// Whether the folder or disk image can be the boot drive: its MSDOS.SYS can
// be read; fails with why not, in one line.
[[nodiscard]] tk::Result<void> CheckBootDrive(const std::filesystem::path& path);

struct BootFolder {
    std::optional<std::filesystem::path> folder;  // to map as C:; none: the drive map stands as it is
    std::optional<std::string> stop;              // no folder was chosen: the one line to end with
};

// When the drive map holds no drive but Z:, the boot folder is the
// remembered one (unless the command line gave any --drive, or its MSDOS.SYS
// cannot be read any more), else the one the person chooses: a choice
// without a readable MSDOS.SYS is told and asked again; the one taken is
// remembered.
BootFolder FindBootFolder(const CommandLine& line, platform::Platform& platform, const FolderChooser& choose,
                          const ChoiceTeller& tell);

// The set-up the program runs on: `config` with the folder found, if any, as C:.
platform::PlatformConfig WithBootFolder(platform::PlatformConfig config, const BootFolder& boot);

// The folder kept in the registry, if any; whether a folder could be kept.
std::optional<std::filesystem::path> RememberedBootFolder(platform::Platform& platform);
[[nodiscard]] bool RememberBootFolder(platform::Platform& platform, const std::filesystem::path& folder);

}  // namespace qtui
