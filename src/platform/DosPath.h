#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DriveMap.h"

// How a DOS path is taken apart and found inside its drive's folder.
namespace platform::dospath {

struct Parsed {
    char letter;                     // upper case
    std::vector<std::string> parts;  // below the drive's root; "." and ".." already applied
};

// "C:\DIR\FILE.TXT", "c:/dir/file.txt", "C:" (the root). None without a drive
// letter, when a name holds a control byte (below 0x20), or when ".." would
// climb above the root.
std::optional<Parsed> Parse(std::string_view dosPath);

// ASCII case folding, which is how names are matched.
std::string Fold(std::string_view name);
std::string Upper(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

// True when `inner` is `outer` or lies below it (both canonical).
bool Within(const std::filesystem::path& inner, const std::filesystem::path& outer);

// The Linux path for the parts inside the drive's folder: each part matched
// among its folder's entries, the exact spelling first, then without regard
// to case. A missing last part becomes its upper-case name; a missing folder
// on the way, an unreadable drive folder or a symbolic link that leads out
// of the drive's folder gives none.
// With followLast false, a last part that is a symbolic link stays the link
// itself: what acts on a name (delete, rename, replace) must never reach
// the file behind it.
std::optional<std::filesystem::path> ResolveIn(const std::filesystem::path& driveRoot,
                                               const std::vector<std::string>& parts, bool followLast = true);

}  // namespace platform::dospath
