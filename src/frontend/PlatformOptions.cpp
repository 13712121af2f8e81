#include "frontend/PlatformOptions.h"

#include <cctype>
#include <filesystem>

#include "platform/ImageDrive.h"
#include "platform/Platform.h"

namespace frontend {
namespace {

// Each letter once: a second --drive for it would silently win.
std::optional<std::string> MapDrive(platform::DriveMap& drives, std::string& lettersGiven, const std::string& option) {
    if (auto error = drives.MapFromOption(option)) return "--drive " + option + ": " + *error;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(option[0])));
    if (lettersGiven.find(letter) != std::string::npos) {
        return "--drive " + option + ": the drive " + letter + ": is given twice";
    }
    lettersGiven += letter;
    const platform::DriveMap::Drive drive = *drives.Find(letter);
    if (drive.image) {
        if (auto why = platform::CheckDiskImage(drive)) return "--drive " + option + ": " + *why;
        return std::nullopt;
    }
    const std::filesystem::path root = drive.root;
    std::error_code ec;
    if (std::filesystem::is_directory(root, ec)) return std::nullopt;
    if (std::filesystem::exists(root, ec)) return "--drive " + option + ": " + root.string() + " is not a folder";
    return "--drive " + option + ": the folder " + root.string() + " does not exist";
}

std::string OptionLine(const std::string& option, std::size_t column, const std::string& text) {
    std::string line = "  " + option;
    line += std::string(line.size() < column ? column - line.size() : 1, ' ');
    return line + text + "\n";
}

}  // namespace

std::optional<std::string> MakePlatformConfig(const PlatformOptions& options, platform::PlatformConfig& config) {
    std::string lettersGiven;
    for (const std::string& d : options.drives) {
        if (auto error = MapDrive(config.drives, lettersGiven, d)) return error;
    }
    config.registryFile =
        options.registry ? std::filesystem::path(*options.registry) : platform::DefaultRegistryFile();
    config.makeRegistryFolder = !options.registry;
    config.programFolder = platform::DefaultProgramFolder();
    config.arguments = options.programArguments;
    return std::nullopt;
}

std::string DriveAndRegistryHelp(std::size_t column) {
    const std::string indent(column, ' ');
    return OptionLine("--drive L=PATH[:TYPE]", column,
                      "show the folder PATH to the program as drive L:, where the") +
           indent + "root of a Windows 95 boot drive (with its MSDOS.SYS) is, e.g.\n" +
           indent + "  --drive C=/mnt/win95\n" +
           indent + "  --drive A=/media/floppy:removable\n" +
           indent + "TYPE is fixed (the default), removable, cdrom, remote or\n" +
           indent + "ramdisk. Repeat the option for more drives, each letter\n" +
           indent + "once. Z: is / unless mapped otherwise.\n" +
           "  --drive L=FILE[@N][:TYPE]\n" +
           indent + "show the disk image FILE as drive L: (a FAT volume, an MBR\n" +
           indent + "hard disk image or a fixed VHD), read and written through\n" +
           indent + "mtools; N (1 to 4) chooses the partition, the active one by\n" +
           indent + "default. Shut the virtual machine down first.\n" +
           OptionLine("--registry FILE", column, "keep the settings and profiles in FILE instead of") +
           indent + "$XDG_CONFIG_HOME/tarvik95/registry.db\n";
}

}  // namespace frontend
