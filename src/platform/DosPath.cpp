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

// The entry of `folder` that `name` stands for: the exact spelling when it
// exists, else the first spelling (in byte order) equal without regard to case.
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& name) {
    struct stat info {};
    if (lstat((folder / name).c_str(), &info) == 0) return name;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> best;
    const std::string folded = Fold(name);
    while (const dirent* entry = readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        if (Fold(entryName) != folded) continue;
        if (!best || entryName < *best) best = std::string(entryName);
    }
    closedir(dir);
    return best;
}

// A symbolic link is followed only while it stays inside the drive.
std::optional<fs::path> Follow(const fs::path& candidate, const fs::path& root) {
    std::error_code error;
    if (!fs::is_symlink(candidate, error)) return candidate;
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
    std::error_code error;
    const fs::path root = fs::canonical(driveRoot, error);
    if (error || !fs::is_directory(root, error)) return std::nullopt;
    fs::path current = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const auto entry = FindEntry(current, parts[i]);
        if (!entry) {
            if (!last) return std::nullopt;
            return current / Upper(parts[i]);
        }
        if (last && !followLast) return current / *entry;
        const auto next = Follow(current / *entry, root);
        if (!next) return std::nullopt;
        if (!last && !fs::is_directory(*next, error)) return std::nullopt;
        current = *next;
    }
    return current;
}

}  // namespace platform::dospath
