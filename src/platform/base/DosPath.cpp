#include "platform/base/DosPath.h"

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

Found::Kind KindAt(const std::string& path) {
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
std::optional<fs::path> Follow(const fs::path& link, const fs::path& root) {
    std::error_code error;
    fs::path target = fs::canonical(link, error);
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

std::optional<fs::path> ResolveIn(const fs::path& driveRoot, const std::vector<std::string>& parts, bool followLast) {
    Found found;
    return ResolveIn(found, driveRoot, parts, followLast);
}

namespace {

// The folder's path and a name in it, as fs::path's operator/ joins them,
// without taking the path apart into its parts on the way.
std::string Join(const std::string& folder, std::string_view name) {
    std::string joined = folder;
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

// The folder and the last part of a path made by Join.
std::pair<std::string_view, std::string_view> FolderAndName(const fs::path& path) {
    const std::string_view native = path.native();
    const std::size_t slash = native.rfind('/');
    if (slash == std::string_view::npos) return {{}, native};
    return {native.substr(0, slash == 0 ? 1 : slash), native.substr(slash + 1)};
}

}  // namespace

std::optional<fs::path> ResolveIn(Found& found, const fs::path& driveRoot, const std::vector<std::string>& parts,
                                  bool followLast) {
    const fs::path* root = found.Root(driveRoot);
    if (root == nullptr) return std::nullopt;
    std::error_code error;
    std::string current = root->native();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const auto entry = found.Find(current, parts[i]);
        if (!entry) {
            if (!last) return std::nullopt;
            return Join(current, Upper(parts[i]));
        }
        std::string next = Join(current, entry->name);
        if (last && !followLast) return next;
        if (entry->link) {
            const auto target = Follow(next, *root);
            if (!target) return std::nullopt;
            next = target->native();
        }
        if (!last && !fs::is_directory(next, error)) return std::nullopt;
        current = std::move(next);
    }
    return current;
}

const fs::path* Found::Root(const fs::path& driveRoot) {
    if (const auto known = roots_.find(driveRoot.native()); known != roots_.end()) return &known->second;
    std::error_code error;
    fs::path root = fs::canonical(driveRoot, error);
    if (error || !fs::is_directory(root, error)) return nullptr;
    return &roots_.emplace(driveRoot.native(), std::move(root)).first->second;
}

// The exact spelling when it exists, else the first spelling (in byte
// order) equal without regard to case.
std::optional<Found::Entry> Found::Find(const std::string& folder, const std::string& name) {
    Folder& known = folders_[folder];
    if (const auto exact = known.entries.find(name); exact != known.entries.end()) {
        if (exact->second == Kind::Unknown) exact->second = KindAt(Join(folder, name));
        return Entry{name, exact->second == Kind::Link};
    }
    if (!known.complete) {
        const Kind kind = KindAt(Join(folder, name));
        if (kind != Kind::Missing) {
            known.entries[name] = kind;
            return Entry{name, kind == Kind::Link};
        }
        if (!ReadAll(folder, known)) return std::nullopt;
    }
    return Listed(folder, known, name);
}

std::optional<Found::Entry> Found::Listed(const std::string& folder, Folder& known, const std::string& name) {
    for (auto& [entryName, kind] : known.entries) {
        if (!SameName(entryName, name)) continue;
        if (kind == Kind::Unknown) kind = KindAt(Join(folder, entryName));
        return Entry{entryName, kind == Kind::Link};
    }
    return std::nullopt;
}

bool Found::ReadAll(const std::string& folder, Folder& known) {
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
    const auto [folderName, name] = FolderAndName(path);
    const auto folder = folders_.find(folderName);
    if (folder == folders_.end()) return Kind::Unknown;
    const auto entry = folder->second.entries.find(name);
    if (entry != folder->second.entries.end()) return entry->second;
    return folder->second.complete ? Kind::Missing : Kind::Unknown;
}

void Found::Put(const fs::path& path, Kind kind) {
    const auto [folderName, name] = FolderAndName(path);
    const auto folder = folders_.find(folderName);
    if (folder != folders_.end()) folder->second.entries[std::string(name)] = kind;
}

void Found::Removed(const fs::path& path) {
    const auto [folderName, name] = FolderAndName(path);
    const auto folder = folders_.find(folderName);
    if (folder == folders_.end()) return;
    const auto entry = folder->second.entries.find(name);
    if (entry != folder->second.entries.end()) folder->second.entries.erase(entry);
}

void Found::Renamed(const fs::path& from, const fs::path& to) {
    Kind kind = Kind::Unknown;
    const auto [folderName, name] = FolderAndName(from);
    if (const auto folder = folders_.find(folderName); folder != folders_.end()) {
        const auto entry = folder->second.entries.find(name);
        if (entry != folder->second.entries.end()) kind = entry->second;
    }
    Removed(from);
    Put(to, kind);
}

}  // namespace platform::dospath
