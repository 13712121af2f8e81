// Where the program keeps its things, and its own folder as a DOS path.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/base/DosPath.h"
#include "platform/system/Platform.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return "/";
}

// An XDG variable counts only when it holds an absolute path.
fs::path XdgFolder(const char* variable, const fs::path& fallback) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    return HomeFolder() / fallback;
}

std::string DosPathOn(char letter, const fs::path& root, const fs::path& folder) {
    std::string dos{letter, ':'};
    for (const auto& part : folder.lexically_relative(root)) {
        if (part == ".") continue;
        dos += '\\';
        dos += part.string();
    }
    return dos;
}

}  // namespace

fs::path DefaultRegistryFile() { return XdgFolder("XDG_CONFIG_HOME", ".config") / "tarvik95" / "registry.db"; }

fs::path DefaultProgramFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share") / "tarvik95"; }

// Z: when it is "/", else the drive whose folder holds the program folder
// most closely; empty when no drive holds it.
std::string Platform::AppPath() const {
    std::error_code error;
    (void)ownFiles_.MakeFolder("");  // made 0700 where missing; the records in it tell their own failures
    const fs::path folder = fs::weakly_canonical(config_.programFolder, error);
    if (error) return {};
    if (const auto z = config_.drives.Find('Z'); z && z->root == "/") return DosPathOn('Z', "/", folder);
    std::optional<DriveMap::Drive> best;
    std::size_t bestDepth = 0;
    for (const auto& drive : config_.drives.Drives()) {
        const fs::path root = fs::weakly_canonical(drive.root, error);
        if (error || !dospath::Within(folder, root)) continue;
        const auto depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
        if (!best || depth > bestDepth) {
            best = drive;
            bestDepth = depth;
        }
    }
    if (!best) return {};
    return DosPathOn(best->letter, fs::weakly_canonical(best->root, error), folder);
}

}  // namespace platform
