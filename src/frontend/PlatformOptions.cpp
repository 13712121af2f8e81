#include "frontend/PlatformOptions.h"

#include <cctype>
#include <filesystem>

#include "platform/images/ImageDrive.h"
#include "platform/system/Platform.h"

namespace frontend {
namespace {

// Each letter once: a second --drive for it would silently win.
tk::Result<void> MapDrive(platform::DriveMap& drives, std::string& lettersGiven, const std::string& option) {
    const std::string said = "--drive " + option + ": ";
    if (auto error = drives.MapFromOption(option)) return tk::Fail(said + *error, tk::ErrorKind::Malformed);
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(option[0])));
    if (lettersGiven.find(letter) != std::string::npos)
        return tk::Fail(said + "the drive " + letter + ": is given twice", tk::ErrorKind::Malformed);
    lettersGiven += letter;
    const platform::DriveMap::Drive drive = *drives.Find(letter);
    if (drive.image) {
        if (auto why = platform::CheckDiskImage(drive)) {
            // Asked again only on failure, so that the usual start opens the image once.
            const bool inUse = platform::OpenImage(drive).InUse();
            return tk::Fail(said + *why, inUse ? tk::ErrorKind::InUse : tk::ErrorKind::Unusable);
        }
        return tk::Ok();
    }
    const std::filesystem::path root = drive.root;
    std::error_code ec;
    if (std::filesystem::is_directory(root, ec)) return tk::Ok();
    const auto unusable = [&](const std::string& why) {
        return tk::Fail(said + root.string() + why, tk::ErrorKind::Unusable);
    };
    if (std::filesystem::exists(root, ec)) return unusable(" is not a folder");
    if (ec && ec != std::errc::no_such_file_or_directory) return unusable(": " + ec.message());
    return unusable(" does not exist");
}

std::string OptionLine(const std::string& option, std::size_t column, const std::string& text) {
    std::string line = "  " + option;
    line += std::string(line.size() < column ? column - line.size() : 1, ' ');
    return line + text + "\n";
}

}  // namespace

tk::Result<void> ConfigurePlatform(const PlatformOptions& options, platform::PlatformConfig& config) {
    std::string lettersGiven;
    for (const std::string& d : options.drives) TK_TRY(MapDrive(config.drives, lettersGiven, d));
    config.registryFile = options.registry ? std::filesystem::path(*options.registry) : platform::DefaultRegistryFile();
    config.makeRegistryFolder = !options.registry;
    config.programFolder = platform::DefaultProgramFolder();
    config.arguments = options.programArguments;
    return tk::Ok();
}

std::string DriveAndRegistryHelp(std::size_t column) {
    const std::string indent(column, ' ');
    return OptionLine("--drive L=PATH[:TYPE]", column, "show the folder PATH to the program as drive L:, where the") +
           indent + "root of a Windows 95 boot drive (with its MSDOS.SYS) is, e.g.\n" + indent +
           "  --drive C=/mnt/win95\n" + indent + "  --drive A=/media/floppy:removable\n" + indent +
           "TYPE is fixed (the default), removable, cdrom, remote or\n" + indent +
           "ramdisk. Repeat the option for more drives, each letter\n" + indent +
           "once. Z: is / unless mapped otherwise.\n" + "  --drive L=FILE[@N][:TYPE]\n" + indent +
           "show the disk image FILE as drive L: (a FAT volume, an MBR\n" + indent +
           "hard disk image or a fixed VHD), read and written through\n" + indent +
           "mtools; N (1 to 4) chooses the partition, the active one by\n" + indent +
           "default. Shut the virtual machine down first.\n" +
           OptionLine("--registry FILE", column, "keep the settings and profiles in FILE instead of") + indent +
           "$XDG_CONFIG_HOME/tarvik95/registry.db\n";
}

}  // namespace frontend
