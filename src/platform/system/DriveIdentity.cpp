/*
 * Derives a stable name and readable texts for the folder or disk image behind a drive letter. The
 * mapped path is made canonical first, so different links to one place give the same name. A
 * folder is then known by that path alone, an image by path and partition, with its device and
 * inode as a second mark.
 */
#include "platform/system/DriveIdentity.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

namespace fs = std::filesystem;

// FNV-1a: enough to tell apart the few drives one user keeps, and stable
// from run to run.
std::string Hash(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    // Padded to 16 digits, so each name ends in a hash of the same length; the 17th place is for
    // the NUL.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// The last part of the path, kept to letters, digits, "-", "_" and ".", so
// that a person can tell the folders apart.
std::string Readable(const fs::path& path) {
    std::string text;
    for (const char c : path.filename().string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        // Works byte by byte, so an "é" in UTF-8 becomes two underscores. Names that look alike
        // after this, or after the cut at 40, still differ by their hash.
        text += plain ? c : '_';
        if (text.size() == 40) break;
    }
    // The path "/" has no last part.
    return text.empty() ? std::string("root") : text;
}

std::string PartitionText(int partition) {
    return partition == 0 ? std::string("the active one") : std::to_string(partition);
}

}  // namespace

std::optional<DriveIdentity> IdentifyDrive(const DriveMap& drives, char letter) {
    const auto drive = drives.Find(letter);
    if (!drive) return std::nullopt;
    std::error_code error;
    const fs::path path = fs::canonical(drive->root, error);
    if (error) return std::nullopt;
    const std::string where = path.string();
    const std::string letterText = std::string(1, drive->letter) + ":";
    DriveIdentity identity;
    if (!drive->image) {
        // The kind of drive is hashed along with the path, and the letter is left out: mapping the
        // same folder to D: instead of C: keeps the name.
        identity.name = "folder-" + Readable(path) + "-" + Hash("folder:" + where);
        identity.description = "Drive letter: " + letterText + "\nFolder: " + where + "\n";
        identity.summary = letterText + " (folder " + where + ")";
        return identity;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    const std::string partition = std::to_string(drive->partition);
    identity.name = "image-" + Readable(path) + "-" + partition + "-" + Hash("image:" + where + "@" + partition);
    identity.alias = "Device and inode: " + std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
                     std::to_string(static_cast<unsigned long long>(st.st_ino)) + ", partition " + partition;
    // The alias is put in as a line of its own, word for word, so that it can be searched for in a
    // saved description. It keeps the partition as a number, 0 included, where the line above says
    // "the active one".
    identity.description = "Drive letter: " + letterText + "\nDisk image: " + where +
                           "\nPartition: " + PartitionText(drive->partition) + "\n" + identity.alias + "\n";
    identity.summary = letterText + " (disk image " + where +
                       (drive->partition == 0 ? std::string() : ", partition " + partition) + ")";
    return identity;
}

}  // namespace platform
