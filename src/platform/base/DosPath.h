#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/DriveMap.h"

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

// ASCII case folding, which is how names are matched: of files, and of
// registry keys and values.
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

// What a run of steps has found on its way: the canonical folder of each
// drive and the entries of the folders it looked into, so that each is
// looked up once. The steps tell it of the names they add and remove; what
// others change meanwhile it does not see, so it serves only a few steps in
// a row (one Apply).
class Found {
public:
    // What lstat would say of a name, where a folder read says it already.
    enum class Kind { Unknown, Missing, Link, File, Folder, Other };
    // The entry a name stands for in a folder.
    struct Entry {
        std::string name;
        bool link;
    };

    // The canonical folder of a drive that is there; null for one that is not.
    const std::filesystem::path* Root(const std::filesystem::path& driveRoot);
    // The entry `name` stands for in `folder`, by ResolveIn's rule.
    std::optional<Entry> Find(const std::string& folder, const std::string& name);
    Kind Known(const std::filesystem::path& path) const;

    // A regular file made under that name.
    void Added(const std::filesystem::path& path);
    void Removed(const std::filesystem::path& path);
    void Renamed(const std::filesystem::path& from, const std::filesystem::path& to);

private:
    struct Folder {
        std::map<std::string, Kind, std::less<>> entries;  // in byte order
        bool complete = false;                             // every entry read, not only those asked for
    };
    void Put(const std::filesystem::path& path, Kind kind);
    std::optional<Entry> Listed(const std::string& folder, Folder& known, const std::string& name);
    static bool ReadAll(const std::string& folder, Folder& known);

    // By the paths' bytes: comparing paths part by part would cost more than
    // the look-ups save.
    std::map<std::string, std::filesystem::path, std::less<>> roots_;
    std::map<std::string, Folder, std::less<>> folders_;
};

// ResolveIn through what `found` knows, adding what it looks up.
std::optional<std::filesystem::path> ResolveIn(Found& found, const std::filesystem::path& driveRoot,
                                               const std::vector<std::string>& parts, bool followLast = true);

}  // namespace platform::dospath
