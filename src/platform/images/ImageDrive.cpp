// Finding and reading files in a disk image; what was read is kept while
// the image file stays as it was, and our own writes keep it true.
#include "platform/images/ImageDrive.h"

#include <unistd.h>

#include <cerrno>

#include "platform/base/Attributes.h"
#include "platform/base/DosPath.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Entry = ImageDrive::Entry;

// mtools expands these itself, and FAT names cannot hold them.
constexpr std::string_view kRefusedInNames = "*?[]\"<>|:";

// The root has no parts and so gets the empty key. The slash after each part keeps {A, BC} and
// {AB, C} apart.
std::string Key(const std::vector<std::string>& parts) {
    std::string key;
    for (const std::string& part : parts) key += dospath::Fold(part) + "/";
    return key;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a final newline the rest of the text is the last line; a final newline adds no
        // empty line.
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

// "ASHR T:/MSDOS.SYS", "D T:/WINDOWS", " T:/PLAIN.TXT": mattrib -X's
// letters of the set attributes, then the name; a folder's "." and ".."
// are no entries of it.
std::vector<Entry> ParseListing(const std::string& out) {
    std::vector<Entry> entries;
    for (const std::string& line : Lines(out)) {
        // The cut is at the first space, so spaces in a name survive: "D T:/MY DIR" gives the
        // letters "D" and the name "MY DIR". A space at position 0 means that no attribute is set.
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        Entry entry{AfterLastSlash(std::string_view(line).substr(space + 1)), 0, false};
        if (entry.name.empty() || entry.name == "." || entry.name == "..") continue;
        for (const char letter : std::string_view(line).substr(0, space)) {
            if (letter == 'A') entry.attributes |= win::ATTR_ARCHIVE;
            if (letter == 'S') entry.attributes |= win::ATTR_SYSTEM;
            if (letter == 'H') entry.attributes |= win::ATTR_HIDDEN;
            if (letter == 'R') entry.attributes |= win::ATTR_READONLY;
            if (letter == 'D') entry.folder = true;
        }
        if (entry.folder) entry.attributes |= attributes::kDirectory;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Moves a value to another key without copying it. What stood under the new key goes even when
// there is nothing to move, because it describes a file that is no longer there.
template <class Map>
void Rekey(Map& map, const std::string& from, const std::string& to) {
    auto node = map.extract(from);
    map.erase(to);
    if (node.empty()) return;
    node.key() = to;
    map.insert(std::move(node));
}

// The change time is compared as well, since a program can set the modification time back after a
// write of the same size.
bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

ImageDrive::ImageDrive(const FileErrors& files, const DriveMap::Drive& drive)
    : ImageDrive(files, drive, TakeCheckedImage(drive)) {}

ImageDrive::ImageDrive(const FileErrors& files, const DriveMap::Drive& drive, std::unique_ptr<CheckedImage> checked)
    : files_(files), drive_(drive) {
    // A checked image comes with its root listing and the stamp belonging to it, so the first look
    // at the root needs no mattrib unless the file has changed since.
    if (checked) {
        image_ = std::move(checked->image);
        session_ = std::move(checked->session);
        stamp_ = checked->stamp;
        listings_[Key({})] = ParseListing(checked->listing);
        return;
    }
    image_ = std::make_unique<OpenImage>(drive);
    // With a problem there is no session, so Usable has to pass before anything calls Run or
    // Listing.
    if (image_->Problem().empty()) session_ = std::make_unique<mtools::Session>(image_->Fd(), image_->Volume().offset);
}

// The caller must read `empty` along with the result: for an empty root the result is no success,
// yet it is no error either.
mtools::Result ListFolder(const mtools::Session& session, const std::vector<std::string>& folder, bool& empty) {
    const std::string where = mtools::DrivePath(folder);
    mtools::Result listed = session.Run("mattrib", {"-X", where + (folder.empty() ? "*" : "/*")});
    // Every folder but the root holds "." and "..", so only an empty root
    // matches nothing.
    empty = folder.empty() && listed.spawnError == 0 && !listed.timedOut &&
            listed.err.find("not found") != std::string::npos;
    return listed;
}

std::string ImageDrive::Describe(std::string_view dosPath) const {
    // An open image knows which partition was really chosen: with 0 asked for and the second one
    // active, the text says "partition 2 of". Before that only the number asked for is known.
    const int partition = image_->Problem().empty() ? image_->Volume().partition : drive_.partition;
    const std::string where = partition == 0 ? "" : "partition " + std::to_string(partition) + " of ";
    return std::string(dosPath) + " (in " + where + "the disk image " + drive_.root.string() + ")";
}

// Names no Linux file: the image and, below it, the names inside.
fs::path ImageDrive::Resolve(std::string_view dosPath) const {
    fs::path path = drive_.root;
    // A path that PlaceOf refuses gives the image file's own path.
    if (const auto place = PlaceOf(dosPath)) {
        for (const std::string& part : place->folder) path /= part;
        if (!place->name.empty()) path /= place->name;
    }
    return path;
}

// Splits a path into its folder and last name: "C:\DOS\EDIT.COM" gives the folder {DOS} and the
// name EDIT.COM. The root has an empty name, which callers must handle before they look for an
// entry.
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

// The name is passed apart from the place so that callers can use the spelling the listing holds
// instead of the one in the path.
std::string ImageDrive::InImage(const Place& place, const std::string& name) {
    std::vector<std::string> parts = place.folder;
    parts.push_back(name);
    return mtools::DrivePath(parts);
}

bool ImageDrive::Usable(bool forWriting) const {
    // An image in use is asked about first, because it is recorded as a different kind of failure
    // from other problems. The session comes after the image, since it may not exist when the
    // image has a problem.
    if (image_->InUse()) return files_.FailedInUse(image_->Problem());
    if (!image_->Problem().empty()) return files_.FailedBecause(image_->Problem());
    if (!session_->Problem().empty()) return files_.FailedBecause(session_->Problem());
    if (forWriting && image_->ReadOnly()) return files_.FailedBecause("The disk image file is read-only");
    return true;
}

mtools::Result ImageDrive::Run(const std::string& command, const std::vector<std::string>& arguments,
                               std::size_t maxOut) {
    return session_->Run(command, arguments, maxOut);
}

// mdir of one file ends with "1 file   17 825 793 bytes": its size.
bool ImageDrive::FailedTooLarge(const Place& place, const std::string& name) {
    // mtype was stopped at the limit, so its output does not tell the real size; mdir is asked for
    // it.
    const mtools::Result listed = Run("mdir", {"-a", "-f", InImage(place, name)});
    for (const std::string& line : Lines(listed.out)) {
        const std::size_t file = line.find(" file ");
        const std::size_t bytes = line.rfind(" bytes");
        if (file == std::string::npos || bytes == std::string::npos || bytes < file) continue;
        std::uintmax_t size = 0;
        bool digits = false;
        // The 6 skips " file ", and blanks between groups are passed over: "17 825 793" is read as
        // 17825793. Any other character ends the number.
        for (const char c : std::string_view(line).substr(file + 6, bytes - file - 6)) {
            if (c == ' ') continue;
            if (c < '0' || c > '9') break;
            size = size * 10 + static_cast<std::uintmax_t>(c - '0');
            digits = true;
        }
        // A size within the limit would contradict the read that was cut short, so it is not
        // reported and the general text below is used.
        if (digits && size > FileErrors::kMaxReadSize)
            return files_.FailedWith(FileErrors::kTooLarge, FileErrors::TooLargeText(size));
    }
    const std::string limit = std::to_string(FileErrors::kMaxReadSize >> 20);
    return files_.FailedWith(FileErrors::kTooLarge,
                             "File too large: more than the " + limit + " MiB the program reads of a file");
}

bool ImageDrive::Fail(const mtools::Result& result) const {
    // ENOENT here means that the program could not be found, not the DOS file. Start errors are
    // looked at first because a tool that never ran has said nothing.
    if (result.spawnError == ENOENT) return files_.FailedBecause("mtools (the Debian package mtools) is not installed");
    if (result.spawnError != 0) return files_.Failed(result.spawnError);
    if (result.timedOut)
        return files_.FailedBecause("mtools did not finish within " + std::to_string(mtools::kTimeLimitSeconds) +
                                    " seconds, so the FAT file system in the disk image may be damaged; " +
                                    kCheckTheImage);
    const std::string said = result.Said();
    return files_.FailedBecause(said.empty() ? "mtools failed" : "mtools: " + said);
}

// Entry pointers from Look and Find, and the vector from Listing, are dead after this.
void ImageDrive::Forget() {
    listings_.clear();
    contents_.clear();
    chains_.clear();
}

std::string ImageDrive::CacheKey(const Place& place, const std::string& name) {
    return Key(place.folder) + dospath::Fold(name);
}

// Looks only at what is already held and never runs mattrib. Null means that the folder has not
// been read, not that it is missing.
std::vector<Entry>* ImageDrive::Held(const Place& place) {
    const auto listing = listings_.find(Key(place.folder));
    return listing == listings_.end() ? nullptr : &listing->second;
}

// Removes all that is known of one file. Pointers to entries of the same folder do not survive it.
void ImageDrive::Drop(const Place& place, const std::string& name) {
    contents_.erase(CacheKey(place, name));
    chains_.erase(CacheKey(place, name));
    const auto listing = listings_.find(Key(place.folder));
    if (listing == listings_.end()) return;
    std::erase_if(listing->second, [&name](const Entry& entry) { return dospath::SameName(entry.name, name); });
}

// What was read of a file goes with it to its new name.
void ImageDrive::Carry(const Place& from, const std::string& fromName, const Place& to, const std::string& toName) {
    const std::string source = CacheKey(from, fromName);
    const std::string target = CacheKey(to, toName);
    // A rename between names that fold alike keeps its key; going on would let Drop erase what was
    // just carried over.
    if (source == target) return;
    Rekey(contents_, source, target);
    Rekey(chains_, source, target);
    // Takes the old name out of its listing. The new name is not listed here; that is left to Put.
    Drop(from, fromName);
}

// Adds an entry or replaces the one of the same name, in a folder already listed. For any other
// folder nothing is stored, as a listing with this one entry would pass for the whole folder.
void ImageDrive::Put(const Place& place, Entry entry) {
    const auto listing = listings_.find(Key(place.folder));
    if (listing == listings_.end()) return;
    std::erase_if(listing->second, [&entry](const Entry& held) { return dospath::SameName(held.name, entry.name); });
    listing->second.push_back(std::move(entry));
}

// After a write of ours the image differs from the stamp by our own doing.
void ImageDrive::Restamp() {
    // Without a new stamp the next Listing would take our write for someone else's and throw
    // everything away. If the state cannot be read, nothing held can be vouched for.
    if (::fstat(image_->Fd(), &stamp_) != 0) Forget();
}

// Anything changed by someone else since the last look is looked at again.
const std::vector<Entry>* ImageDrive::Listing(const std::vector<std::string>& folder) {
    struct stat now {};
    // Checked before any held listing is used. Forget clears contents_ too, so ReadAll can rely on
    // its kept bytes once it has come through here.
    if (::fstat(image_->Fd(), &now) != 0 || !SameState(now, stamp_)) {
        Forget();
        stamp_ = now;
    }
    const std::string key = Key(folder);
    // The pointer leads into the map and holds only until the listing is changed or forgotten.
    if (const auto found = listings_.find(key); found != listings_.end()) return &found->second;
    bool empty = false;
    const mtools::Result listed = ListFolder(*session_, folder, empty);
    // An empty root passes this test and is kept as a listing without entries.
    if (!listed.Ok() && !empty) {
        const bool notFound =
            listed.spawnError == 0 && !listed.timedOut && listed.err.find("not found") != std::string::npos;
        if (notFound) files_.Failed(ENOENT);
        else Fail(listed);
        return nullptr;
    }
    // Only good listings are kept, so a folder that failed is tried again at the next call.
    return &(listings_[key] = ParseListing(listed.out));
}

// Has three outcomes: no value when the folder could not be read, with the reason recorded; null
// when it was read but lacks the name, with nothing recorded; otherwise the entry.
std::optional<const Entry*> ImageDrive::Look(const Place& place) {
    const auto* entries = Listing(place.folder);
    if (entries == nullptr) return std::nullopt;
    // The exact spelling is searched through the whole list first, so it wins over a similar name
    // that stands earlier.
    for (const Entry& entry : *entries)
        if (entry.name == place.name) return &entry;
    for (const Entry& entry : *entries)
        if (dospath::SameName(entry.name, place.name)) return &entry;
    return nullptr;
}

const Entry* ImageDrive::Find(const Place& place) {
    const auto looked = Look(place);
    // ENOENT is recorded only when the folder was read; otherwise the reason Listing gave must
    // stand.
    if (looked && *looked == nullptr) files_.Failed(ENOENT);
    return looked ? *looked : nullptr;
}

bool ImageDrive::Exists(std::string_view dosPath, bool includeHiddenSystem) {
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(false)) return false;
    // The root has no entry of its own, so it exists when it can be listed.
    if (place->name.empty()) return Listing(place->folder) != nullptr;
    const Entry* entry = Find(*place);
    return entry != nullptr &&
           (includeHiddenSystem || (entry->attributes & (win::ATTR_HIDDEN | win::ATTR_SYSTEM)) == 0);
}

std::optional<win::BYTE> ImageDrive::GetAttributes(std::string_view dosPath) {
    if (files_.Faulted(FileOp::GetAttributes, dosPath)) return std::nullopt;
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(false)) return std::nullopt;
    if (place->name.empty()) {
        // Listing the root shows that the file system can be read before it is called a folder.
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
    // Keyed and read by the listed name, so different spellings of a path share one copy.
    const std::string key = CacheKey(*place, entry->name);
    auto cached = contents_.find(key);
    if (cached == contents_.end()) {
        // What passes the limit is not kept: mtype is stopped there.
        mtools::Result typed = Run("mtype", {InImage(*place, entry->name)}, FileErrors::kMaxReadSize);
        // Output cut at the limit must not be kept or returned as the whole file.
        if (typed.cutShort) return FailedTooLarge(*place, entry->name), std::nullopt;
        if (!typed.Ok()) return Fail(typed), std::nullopt;
        cached = contents_.emplace(key, std::move(typed.out)).first;
    }
    // A fault here fails the call, but the bytes stay held for the next read.
    if (files_.Faulted(FileOp::Close, dosPath)) return std::nullopt;
    return cached->second;
}

}  // namespace platform
