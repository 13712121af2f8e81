// Finding and reading files in a disk image; what was read is kept while
// the image file stays as it was.
#include "platform/ImageDrive.h"

#include <unistd.h>

#include <cerrno>

#include "platform/Attributes.h"
#include "platform/DosPath.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Entry = ImageDrive::Entry;

// mtools expands these itself, and FAT names cannot hold them.
constexpr std::string_view kRefusedInNames = "*?[]\"<>|:";

std::string Key(const std::vector<std::string>& parts) {
    std::string key;
    for (const std::string& part : parts) key += dospath::Fold(part) + "/";
    return key;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string AfterLastSlash(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "T:/MSDOS.SYS", "T:/WINDOWS/": mdir -b's names, a folder with its slash.
std::vector<Entry> ParseNames(const std::string& out) {
    std::vector<Entry> entries;
    for (const std::string& line : Lines(out)) {
        if (line.empty()) continue;
        const bool folder = line.back() == '/';
        entries.push_back({AfterLastSlash(folder ? line.substr(0, line.size() - 1) : line),
                           folder ? attributes::kDirectory : win::BYTE{0}, folder});
    }
    return entries;
}

// "  A  SHR     T:/MSDOS.SYS": mattrib's fixed columns of the attributes.
void ParseAttributes(const std::string& out, std::vector<Entry>& entries) {
    for (const std::string& line : Lines(out)) {
        if (line.size() < 14) continue;
        win::BYTE bits = 0;
        if (line[2] == 'A') bits |= win::ATTR_ARCHIVE;
        if (line[5] == 'S') bits |= win::ATTR_SYSTEM;
        if (line[6] == 'H') bits |= win::ATTR_HIDDEN;
        if (line[7] == 'R') bits |= win::ATTR_READONLY;
        const std::string name = AfterLastSlash(std::string_view(line).substr(13));
        for (Entry& entry : entries)
            if (entry.name == name) entry.attributes |= bits;
    }
}

bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

ImageDrive::ImageDrive(const DosFiles& files, const DriveMap::Drive& drive)
    : files_(files), drive_(drive), image_(drive) {
    if (image_.Problem().empty()) session_ = std::make_unique<mtools::Session>(image_.Fd(), image_.Volume().offset);
}

std::string ImageDrive::Describe(std::string_view dosPath) const {
    const int partition = image_.Problem().empty() ? image_.Volume().partition : drive_.partition;
    const std::string where = partition == 0 ? "" : "partition " + std::to_string(partition) + " of ";
    return std::string(dosPath) + " (in " + where + "the disk image " + drive_.root.string() + ")";
}

// Names no Linux file: the image and, below it, the names inside.
fs::path ImageDrive::Resolve(std::string_view dosPath) const {
    fs::path path = drive_.root;
    if (const auto place = PlaceOf(dosPath)) {
        for (const std::string& part : place->folder) path /= part;
        if (!place->name.empty()) path /= place->name;
    }
    return path;
}

std::optional<ImageDrive::Place> ImageDrive::PlaceOf(std::string_view dosPath) const {
    auto parsed = dospath::Parse(dosPath);
    if (!parsed) return std::nullopt;
    for (const std::string& part : parsed->parts) {
        if (part.find_first_of(kRefusedInNames) != std::string::npos) {
            files_.FailedBecause("\"" + part + "\" is not a name a FAT file system can hold");
            return std::nullopt;
        }
    }
    Place place;
    if (!parsed->parts.empty()) {
        place.name = parsed->parts.back();
        parsed->parts.pop_back();
    }
    place.folder = std::move(parsed->parts);
    return place;
}

std::string ImageDrive::InImage(const Place& place, const std::string& name) {
    std::vector<std::string> parts = place.folder;
    parts.push_back(name);
    return mtools::DrivePath(parts);
}

bool ImageDrive::Usable(bool forWriting) const {
    if (image_.InUse()) return files_.FailedInUse(image_.Problem());
    if (!image_.Problem().empty()) return files_.FailedBecause(image_.Problem());
    if (!session_->Problem().empty()) return files_.FailedBecause(session_->Problem());
    if (forWriting && image_.ReadOnly()) return files_.FailedBecause("The disk image file is read-only");
    return true;
}

mtools::Result ImageDrive::Run(const std::string& command, const std::vector<std::string>& arguments) {
    return session_->Run(command, arguments);
}

bool ImageDrive::Fail(const mtools::Result& result) const {
    if (result.spawnError == ENOENT)
        return files_.FailedBecause("mtools (the Debian package mtools) is not installed");
    if (result.spawnError != 0) return files_.Failed(result.spawnError);
    if (result.timedOut)
        return files_.FailedBecause("mtools did not finish within " + std::to_string(mtools::kTimeLimitSeconds) +
                                    " seconds, so the FAT file system in the disk image may be damaged; " +
                                    kCheckTheImage);
    const std::string said = result.Said();
    return files_.FailedBecause(said.empty() ? "mtools failed" : "mtools: " + said);
}

void ImageDrive::Forget() {
    listings_.clear();
    contents_.clear();
}

// Anything changed by someone else since the last look is looked at again.
const std::vector<Entry>* ImageDrive::Listing(const std::vector<std::string>& folder) {
    struct stat now {};
    if (::fstat(image_.Fd(), &now) != 0 || !SameState(now, stamp_)) {
        Forget();
        stamp_ = now;
    }
    const std::string key = Key(folder);
    if (const auto found = listings_.find(key); found != listings_.end()) return &found->second;
    const std::string where = mtools::DrivePath(folder);
    const mtools::Result names = Run("mdir", {"-a", "-b", where});
    if (!names.Ok()) {
        if (names.spawnError == 0 && names.err.find("not found") != std::string::npos) files_.Failed(ENOENT);
        else Fail(names);
        return nullptr;
    }
    std::vector<Entry> entries = ParseNames(names.out);
    if (!entries.empty()) {
        const mtools::Result bits = Run("mattrib", {where + (folder.empty() ? "*" : "/*")});
        if (!bits.Ok()) return Fail(bits), nullptr;
        ParseAttributes(bits.out, entries);
    }
    return &(listings_[key] = std::move(entries));
}

std::optional<const Entry*> ImageDrive::Look(const Place& place) {
    const auto* entries = Listing(place.folder);
    if (entries == nullptr) return std::nullopt;
    for (const Entry& entry : *entries)
        if (entry.name == place.name) return &entry;
    for (const Entry& entry : *entries)
        if (dospath::SameName(entry.name, place.name)) return &entry;
    return nullptr;
}

const Entry* ImageDrive::Find(const Place& place) {
    const auto looked = Look(place);
    if (looked && *looked == nullptr) files_.Failed(ENOENT);
    return looked ? *looked : nullptr;
}

bool ImageDrive::Exists(std::string_view dosPath, bool includeHiddenSystem) {
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(false)) return false;
    if (place->name.empty()) return Listing(place->folder) != nullptr;
    const Entry* entry = Find(*place);
    return entry != nullptr && (includeHiddenSystem || (entry->attributes & (win::ATTR_HIDDEN | win::ATTR_SYSTEM)) == 0);
}

std::optional<win::BYTE> ImageDrive::GetAttributes(std::string_view dosPath) {
    if (files_.Faulted(FileOp::GetAttributes, dosPath)) return std::nullopt;
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(false)) return std::nullopt;
    if (place->name.empty()) {
        if (Listing(place->folder) == nullptr) return std::nullopt;
        return attributes::kDirectory;
    }
    const Entry* entry = Find(*place);
    if (entry == nullptr) return std::nullopt;
    return entry->attributes;
}

std::optional<std::string> ImageDrive::ReadAll(std::string_view dosPath) {
    if (files_.Faulted(FileOp::Open, dosPath)) return std::nullopt;
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(false)) return std::nullopt;
    if (place->name.empty()) return files_.Failed(EISDIR), std::nullopt;
    const Entry* entry = Find(*place);
    if (entry == nullptr) return std::nullopt;
    if (entry->folder) return files_.Failed(EISDIR), std::nullopt;
    if (files_.Faulted(FileOp::Read, dosPath)) return std::nullopt;
    const std::string key = Key(place->folder) + dospath::Fold(entry->name);
    auto cached = contents_.find(key);
    if (cached == contents_.end()) {
        mtools::Result typed = Run("mtype", {InImage(*place, entry->name)});
        if (!typed.Ok()) return Fail(typed), std::nullopt;
        cached = contents_.emplace(key, std::move(typed.out)).first;
    }
    if (files_.Faulted(FileOp::Close, dosPath)) return std::nullopt;
    return cached->second;
}

}  // namespace platform
