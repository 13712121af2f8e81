#include "platform/DosPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace platform::dospath {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A FAT directory entry cannot hold a control byte, so no such name is on a
// drive, and none may be made on one.
bool HoldsControlByte(std::string_view part) {
    return std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::vector<std::string_view> Split(std::string_view rest) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !IsSeparator(rest[i])) continue;
        if (i > start) parts.push_back(rest.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

Found::Kind KindAt(const fs::path& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return Found::Kind::Missing;
    if (S_ISLNK(info.st_mode)) return Found::Kind::Link;
    if (S_ISDIR(info.st_mode)) return Found::Kind::Folder;
    return S_ISREG(info.st_mode) ? Found::Kind::File : Found::Kind::Other;
}

Found::Kind KindOfEntry(unsigned char type) {
    switch (type) {
    case DT_LNK: return Found::Kind::Link;
    case DT_DIR: return Found::Kind::Folder;
    case DT_REG: return Found::Kind::File;
    case DT_UNKNOWN: return Found::Kind::Unknown;
    default: return Found::Kind::Other;
    }
}

// A symbolic link is followed only while it stays inside the drive.
std::optional<fs::path> Follow(const fs::path& candidate, bool link, const fs::path& root) {
    if (!link) return candidate;
    std::error_code error;
    fs::path target = fs::canonical(candidate, error);
    if (error || !Within(target, root)) return std::nullopt;
    return target;
}

}  // namespace

std::optional<Parsed> Parse(std::string_view dosPath) {
    if (dosPath.size() < 2 || dosPath[1] != ':') return std::nullopt;
    const char letter = Upper(dosPath.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    Parsed parsed{letter, {}};
    for (std::string_view part : Split(dosPath.substr(2))) {
        if (HoldsControlByte(part)) return std::nullopt;
        if (part == ".") continue;
        if (part == "..") {
            if (parsed.parts.empty()) return std::nullopt;
            parsed.parts.pop_back();
            continue;
        }
        parsed.parts.emplace_back(part);
    }
    return parsed;
}

std::string Fold(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::string Upper(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Folded byte by byte: the INI look-ups compare names this way by the thousand.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool Within(const fs::path& inner, const fs::path& outer) {
    auto in = inner.begin();
    for (auto out = outer.begin(); out != outer.end(); ++out, ++in) {
        if (out->empty()) continue;  // the empty last element of "dir/"
        if (in == inner.end() || *in != *out) return false;
    }
    return true;
}

std::optional<fs::path> ResolveIn(const fs::path& driveRoot, const std::vector<std::string>& parts,
                                  bool followLast) {
    Found found;
    return ResolveIn(found, driveRoot, parts, followLast);
}

std::optional<fs::path> ResolveIn(Found& found, const fs::path& driveRoot, const std::vector<std::string>& parts,
                                  bool followLast) {
    const auto root = found.Root(driveRoot);
    if (!root) return std::nullopt;
    std::error_code error;
    fs::path current = *root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const auto entry = found.Find(current, parts[i]);
        if (!entry) {
            if (!last) return std::nullopt;
            return current / Upper(parts[i]);
        }
        if (last && !followLast) return current / entry->name;
        const auto next = Follow(current / entry->name, entry->link, *root);
        if (!next) return std::nullopt;
        if (!last && !fs::is_directory(*next, error)) return std::nullopt;
        current = *next;
    }
    return current;
}

std::optional<fs::path> Found::Root(const fs::path& driveRoot) {
    if (const auto known = roots_.find(driveRoot); known != roots_.end()) return known->second;
    std::error_code error;
    fs::path root = fs::canonical(driveRoot, error);
    if (error || !fs::is_directory(root, error)) return std::nullopt;
    return roots_.emplace(driveRoot, std::move(root)).first->second;
}

// The exact spelling when it exists, else the first spelling (in byte
// order) equal without regard to case.
std::optional<Found::Entry> Found::Find(const fs::path& folder, const std::string& name) {
    Folder& known = folders_[folder];
    if (const auto exact = known.entries.find(name); exact != known.entries.end()) {
        if (exact->second == Kind::Unknown) exact->second = KindAt(folder / name);
        return Entry{name, exact->second == Kind::Link};
    }
    if (!known.complete) {
        const Kind kind = KindAt(folder / name);
        if (kind != Kind::Missing) {
            known.entries[name] = kind;
            return Entry{name, kind == Kind::Link};
        }
        if (!ReadAll(folder, known)) return std::nullopt;
    }
    return Listed(folder, known, name);
}

std::optional<Found::Entry> Found::Listed(const fs::path& folder, Folder& known, const std::string& name) {
    const std::string folded = Fold(name);
    for (auto& [entryName, kind] : known.entries) {
        if (Fold(entryName) != folded) continue;
        if (kind == Kind::Unknown) kind = KindAt(folder / entryName);
        return Entry{entryName, kind == Kind::Link};
    }
    return std::nullopt;
}

bool Found::ReadAll(const fs::path& folder, Folder& known) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        known.entries.emplace(std::string(entryName), KindOfEntry(entry->d_type));
    }
    closedir(dir);
    known.complete = true;
    return true;
}

// Only what is already known is kept up to date; a folder not looked into
// is read when it is.
void Found::Added(const fs::path& path) { Put(path, Kind::File); }

Found::Kind Found::Known(const fs::path& path) const {
    const auto folder = folders_.find(path.parent_path());
    if (folder == folders_.end()) return Kind::Unknown;
    const auto entry = folder->second.entries.find(path.filename().string());
    if (entry != folder->second.entries.end()) return entry->second;
    return folder->second.complete ? Kind::Missing : Kind::Unknown;
}

void Found::Put(const fs::path& path, Kind kind) {
    const auto folder = folders_.find(path.parent_path());
    if (folder != folders_.end()) folder->second.entries[path.filename().string()] = kind;
}

void Found::Removed(const fs::path& path) {
    const auto folder = folders_.find(path.parent_path());
    if (folder != folders_.end()) folder->second.entries.erase(path.filename().string());
}

void Found::Renamed(const fs::path& from, const fs::path& to) {
    Kind kind = Kind::Unknown;
    if (const auto folder = folders_.find(from.parent_path()); folder != folders_.end()) {
        const auto entry = folder->second.entries.find(from.filename().string());
        if (entry != folder->second.entries.end()) kind = entry->second;
    }
    Removed(from);
    Put(to, kind);
}

}  // namespace platform::dospath
