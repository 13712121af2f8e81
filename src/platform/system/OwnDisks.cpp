#include "platform/system/OwnDisks.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

struct Mount {
    std::string device;  // "major:minor"
    std::string root;    // of the file system, shown at the mount point
    std::string mountPoint;
    std::string type;
};

// Blanks, tabs, line breaks and backslashes are written as \ and three octal
// digits.
std::string Unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const std::string digits = field.substr(i + 1, 3);
        if (field[i] == '\\' && digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
            out += static_cast<char>(std::stoi(digits, nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::optional<Mount> ParseMount(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    // id, parent, device, root, mount point, options, optional fields, "-",
    // type, source, super options
    if (fields.size() < 10) return std::nullopt;
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    if (separator + 1 >= fields.size()) return std::nullopt;
    return Mount{fields[2], Unescaped(fields[3]), Unescaped(fields[4]), fields[separator + 1]};
}

// The last mount on the folder is the one that shows there.
std::optional<Mount> TopMountOn(const std::filesystem::path& folder, const std::filesystem::path& mountInfo) {
    std::ifstream in(mountInfo);
    std::optional<Mount> top;
    for (std::string line; std::getline(in, line);) {
        const std::optional<Mount> mount = ParseMount(line);
        if (mount && std::filesystem::path(mount->mountPoint) == folder) top = mount;
    }
    return top;
}

std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Loop devices, network block devices, device-mapper and RAID volumes live
// under the virtual devices; a partition of them is none of this
// computer's own disks.
bool IsPartitionOfADisk(const std::filesystem::path& device) {
    std::error_code error;
    if (!std::filesystem::exists(device / "partition", error)) return false;
    const std::filesystem::path real = std::filesystem::canonical(device, error);
    if (error) return false;
    return real.string().find("/devices/virtual/") == std::string::npos &&
           !std::filesystem::exists(real.parent_path() / "loop", error);
}

bool IsPartitionDevice(const std::string& number, const std::filesystem::path& blockDevices) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(blockDevices, error), end; !error && it != end; it.increment(error)) {
        if (FirstLine(it->path() / "dev") == number) return IsPartitionOfADisk(it->path());
    }
    return false;
}

bool IsFuse(const std::string& type) { return type == "fuse" || type == "fuseblk" || type.rfind("fuse.", 0) == 0; }

}  // namespace

bool IsOwnDiskPartitionRoot(const std::filesystem::path& folder, const SystemTables& tables) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(folder, error);
    if (error) return false;
    const std::optional<Mount> mount = TopMountOn(real, tables.mountInfo);
    if (!mount || mount->root != "/" || IsFuse(mount->type)) return false;
    return IsPartitionDevice(mount->device, tables.blockDevices);
}

}  // namespace platform
