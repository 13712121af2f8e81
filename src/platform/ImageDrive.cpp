#include "platform/ImageDrive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// "  A  SHR     T:/MSDOS.SYS": mattrib's fixed columns of the attributes.
std::optional<std::pair<std::string, win::BYTE>> ParseAttributeLine(const std::string& line) {
    if (line.size() < 14) return std::nullopt;
    win::BYTE bits = 0;
    if (line[2] == 'A') bits |= win::ATTR_ARCHIVE;
    if (line[5] == 'S') bits |= win::ATTR_SYSTEM;
    if (line[6] == 'H') bits |= win::ATTR_HIDDEN;
    if (line[7] == 'R') bits |= win::ATTR_READONLY;
    return std::pair{AfterLastSlash(std::string_view(line).substr(13)), bits};
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::string LockProblem(int error) {
    if (error == EAGAIN || error == EACCES)
        return "The disk image is in use by another program, perhaps a running virtual machine; shut it down first";
    return std::string("The disk image could not be locked: ") + std::strerror(error);
}

}  // namespace

struct ImageDrive::Place {
    std::vector<std::string> folder;
    std::string name;  // empty for the root
};

OpenImage::OpenImage(const DriveMap::Drive& drive) {
    const int flags = O_NOCTTY | O_CLOEXEC;
    int fd = ::open(drive.root.c_str(), O_RDWR | flags);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(drive.root.c_str(), O_RDONLY | flags);
        readOnly_ = true;
    }
    if (fd < 0) {
        problem_ = std::string("The disk image could not be opened: ") + std::strerror(errno);
        return;
    }
    // Far above the descriptor the children get it as, so that giving it
    // to them never lands on itself.
    fd_.Reset(::fcntl(fd, F_DUPFD_CLOEXEC, 10));
    ::close(fd);
    struct stat info {};
    if (!fd_.ok() || ::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        problem_ = "The disk image is not a regular file";
        return;
    }
    struct flock lock {};
    lock.l_type = readOnly_ ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd_.get(), F_OFD_SETLK, &lock) != 0) {
        problem_ = LockProblem(errno);
        return;
    }
    const diskimage::Found found = diskimage::Locate(fd_.get(), drive.root.string(), drive.partition);
    if (const auto* refusal = std::get_if<diskimage::Refusal>(&found)) problem_ = "The file " + refusal->why;
    else volume_ = std::get<diskimage::Volume>(found);
}

std::optional<std::string> CheckDiskImage(const DriveMap::Drive& drive) {
    const OpenImage image(drive);
    if (!image.Problem().empty()) {
        std::string why = image.Problem();
        why[0] = static_cast<char>(why[0] - 'A' + 'a');
        return why;
    }
    const mtools::Session session(image.Fd(), image.Volume().offset);
    if (!session.Problem().empty()) return session.Problem();
    const mtools::Result listed = session.Run("mdir", {"-a", "-b", mtools::DrivePath({})});
    if (listed.spawnError == ENOENT)
        return "a disk image needs mtools (the Debian package mtools), which is not installed";
    if (!listed.Ok())
        return "mtools cannot read the FAT file system in the image: " + FirstLine(listed.err);
    return std::nullopt;
}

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

bool ImageDrive::Usable(bool forWriting) const {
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
    const std::string said = FirstLine(result.err);
    return files_.FailedBecause(said.empty() ? "mtools failed" : "mtools: " + said);
}

// Anything changed by someone else since the last look is looked at again.
void ImageDrive::Forget() {
    listings_.clear();
    contents_.clear();
}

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
    std::vector<Entry> entries;
    for (const std::string& line : Lines(names.out)) {
        if (line.empty()) continue;
        const bool folderEntry = line.back() == '/';
        entries.push_back({AfterLastSlash(folderEntry ? line.substr(0, line.size() - 1) : line), 0, folderEntry});
    }
    if (!entries.empty()) {
        const mtools::Result bits = Run("mattrib", {where + (folder.empty() ? "*" : "/*")});
        if (!bits.Ok()) return Fail(bits), nullptr;
        for (const std::string& line : Lines(bits.out)) {
            const auto parsed = ParseAttributeLine(line);
            if (!parsed) continue;
            for (Entry& entry : entries)
                if (entry.name == parsed->first) entry.attributes = parsed->second;
        }
        for (Entry& entry : entries)
            if (entry.folder) entry.attributes |= 0x10;
    }
    return &(listings_[key] = std::move(entries));
}

const Entry* ImageDrive::Find(const Place& place) {
    const auto* entries = Listing(place.folder);
    if (entries == nullptr) return nullptr;
    for (const Entry& entry : *entries)
        if (entry.name == place.name) return &entry;
    for (const Entry& entry : *entries)
        if (dospath::SameName(entry.name, place.name)) return &entry;
    files_.Failed(ENOENT);
    return nullptr;
}

// The image reaches the disk before a write counts as done.
bool ImageDrive::Flushed(std::string_view dosPath) {
    if (files_.Faulted(FileOp::Flush, dosPath)) return false;
    return ::fsync(image_.Fd()) == 0 || files_.Failed();
}

bool ImageDrive::RunWrite(const std::string& command, const std::vector<std::string>& arguments) {
    const mtools::Result result = Run(command, arguments);
    Forget();
    return result.Ok() || Fail(result);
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
    if (place->name.empty()) return Listing(place->folder) ? std::optional<win::BYTE>(0x10) : std::nullopt;
    const Entry* entry = Find(*place);
    if (entry == nullptr) return std::nullopt;
    return entry->attributes;
}

bool ImageDrive::SetAttributes(std::string_view dosPath, win::BYTE attributes) {
    if (files_.Faulted(FileOp::SetAttributes, dosPath)) return false;
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(true)) return false;
    if (place->name.empty()) return files_.Failed(EPERM);
    const Entry* entry = Find(*place);
    if (entry == nullptr) return false;
    std::vector<std::string> args;
    for (const auto& [bit, letter] : {std::pair{win::ATTR_READONLY, 'r'}, std::pair{win::ATTR_HIDDEN, 'h'},
                                      std::pair{win::ATTR_SYSTEM, 's'}, std::pair{win::ATTR_ARCHIVE, 'a'}})
        args.push_back(std::string(1, (attributes & bit) != 0 ? '+' : '-') + letter);
    std::vector<std::string> parts = place->folder;
    parts.push_back(entry->name);
    args.push_back(mtools::DrivePath(parts));
    return RunWrite("mattrib", args) && Flushed(dosPath);
}

bool ImageDrive::Rename(std::string_view from, std::string_view to) {
    if (files_.Faulted(FileOp::Rename, from)) return false;
    const auto source = PlaceOf(from);
    const auto target = PlaceOf(to);
    if (!source || !target || !Usable(true)) return false;
    const Entry* existing = Find(*source);
    if (existing == nullptr) return false;
    std::vector<std::string> sourceParts = source->folder;
    sourceParts.push_back(existing->name);
    if (Key(source->folder) == Key(target->folder) && dospath::SameName(existing->name, target->name)) return true;
    if (Find(*target) != nullptr) return files_.Failed(EEXIST);
    if (files_.LastError() != ENOENT) return false;
    std::vector<std::string> targetParts = target->folder;
    targetParts.push_back(dospath::Upper(target->name));
    return RunWrite("mmove", {"-D", "s", mtools::DrivePath(sourceParts), mtools::DrivePath(targetParts)}) &&
           Flushed(to);
}

// mmove -D o takes the old name's place; mtools keeps no journal, so a kill
// inside it may leave MSDOS.SYS missing beside the complete new file, which
// the next start finishes.
bool ImageDrive::ReplaceFile(std::string_view from, std::string_view to, DosFiles::ReadOnlyTarget readOnly) {
    if (files_.Faulted(FileOp::Rename, from)) return false;
    const auto source = PlaceOf(from);
    const auto target = PlaceOf(to);
    if (!source || !target || !Usable(true)) return false;
    const Entry* existing = Find(*source);
    if (existing == nullptr) return false;
    if (existing->folder) return files_.Failed(EISDIR);
    std::vector<std::string> sourceParts = source->folder;
    sourceParts.push_back(existing->name);
    if (Key(source->folder) == Key(target->folder) && dospath::SameName(existing->name, target->name)) return true;
    std::vector<std::string> targetParts = target->folder;
    if (const Entry* old = Find(*target)) {
        if (old->folder) return files_.Failed(EISDIR);
        if ((old->attributes & win::ATTR_READONLY) != 0 && readOnly == DosFiles::ReadOnlyTarget::Refuse)
            return files_.Failed(EACCES);
        targetParts.push_back(old->name);
    } else if (files_.LastError() == ENOENT) {
        targetParts.push_back(dospath::Upper(target->name));
    } else {
        return false;
    }
    return RunWrite("mmove", {"-D", "o", mtools::DrivePath(sourceParts), mtools::DrivePath(targetParts)}) &&
           Flushed(to);
}

bool ImageDrive::Delete(std::string_view dosPath) {
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(false)) return false;
    if (place->name.empty()) return files_.Failed(EISDIR);
    const Entry* entry = Find(*place);
    if (entry == nullptr) return false;
    if (files_.Faulted(FileOp::Delete, dosPath)) return false;
    if (entry->folder) return files_.Failed(EISDIR);
    if ((entry->attributes & win::ATTR_READONLY) != 0) return files_.Failed(EACCES);
    if (!Usable(true)) return false;
    std::vector<std::string> parts = place->folder;
    parts.push_back(entry->name);
    return RunWrite("mdel", {mtools::DrivePath(parts)}) && Flushed(dosPath);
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
    std::vector<std::string> parts = place->folder;
    parts.push_back(entry->name);
    const std::string key = Key(parts);
    auto cached = contents_.find(key);
    if (cached == contents_.end()) {
        mtools::Result typed = Run("mtype", {mtools::DrivePath(parts)});
        if (!typed.Ok()) return Fail(typed), std::nullopt;
        cached = contents_.emplace(key, std::move(typed.out)).first;
    }
    if (files_.Faulted(FileOp::Close, dosPath)) return std::nullopt;
    return cached->second;
}

// The bytes go to a file of our own folder, which mcopy copies in.
bool ImageDrive::PutBytes(std::string_view dosPath, const Place& place, std::string_view content, const char* clash) {
    if (files_.Faulted(FileOp::Write, dosPath)) return false;
    const fs::path scratch = session_->Scratch();
    fileio::Fd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.ok() || !fileio::WriteWhole(fd.get(), content) || !fd.Close()) return files_.Failed();
    std::vector<std::string> parts = place.folder;
    parts.push_back(place.name);
    const bool copied = RunWrite("mcopy", {"-D", clash, scratch.string(), mtools::DrivePath(parts)});
    ::unlink(scratch.c_str());
    return copied && Flushed(dosPath) && !files_.Faulted(FileOp::Close, dosPath);
}

bool ImageDrive::CreateNew(std::string_view dosPath, std::string_view content) {
    auto place = PlaceOf(dosPath);
    if (!place || !Usable(true)) return false;
    if (place->name.empty()) return files_.Failed(EEXIST);
    if (Find(*place) != nullptr) return files_.Failed(EEXIST);
    if (files_.LastError() != ENOENT) return false;
    if (files_.Faulted(FileOp::Create, dosPath)) return false;
    place->name = dospath::Upper(place->name);
    if (PutBytes(dosPath, *place, content, "s")) return true;
    // What a failed step left of the new file goes again.
    const int error = files_.LastError();
    const std::string text = files_.LastErrorText();
    std::vector<std::string> parts = place->folder;
    parts.push_back(place->name);
    RunWrite("mdel", {mtools::DrivePath(parts)});
    return error == DosFiles::kImageProblem ? files_.FailedBecause(text) : files_.Failed(error);
}

bool ImageDrive::WriteAll(std::string_view dosPath, std::string_view content) {
    auto place = PlaceOf(dosPath);
    if (!place || !Usable(true)) return false;
    if (place->name.empty()) return files_.Failed(EISDIR);
    if (const Entry* entry = Find(*place)) {
        if (entry->folder) return files_.Failed(EISDIR);
        if ((entry->attributes & win::ATTR_READONLY) != 0) return files_.Failed(EACCES);
        place->name = entry->name;
    } else if (files_.LastError() == ENOENT) {
        place->name = dospath::Upper(place->name);
    } else {
        return false;
    }
    if (files_.Faulted(FileOp::Create, dosPath)) return false;
    return PutBytes(dosPath, *place, content, "o");
}

// A working name beside the file, then the rename over it: either the old
// content or the new one is in the image.
bool ImageDrive::WriteAllAtomically(std::string_view dosPath, std::string_view content) {
    const auto place = PlaceOf(dosPath);
    if (!place || !Usable(true)) return false;
    if (place->name.empty()) return files_.Failed(EISDIR);
    win::BYTE keep = win::ATTR_ARCHIVE;
    if (const Entry* entry = Find(*place)) {
        if (entry->folder) return files_.Failed(EISDIR);
        if ((entry->attributes & win::ATTR_READONLY) != 0) return files_.Failed(EACCES);
        keep = entry->attributes;
    } else if (files_.LastError() != ENOENT) {
        return false;
    }
    if (files_.Faulted(FileOp::Create, dosPath)) return false;
    Place working = *place;
    for (unsigned n = static_cast<unsigned>(::getpid()) & 0xFFF;; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "~TV%05X.TMP", n & 0xFFFFFu);
        working.name = name;
        if (Find(working) == nullptr) break;
    }
    std::string workingPath = std::string(1, drive_.letter) + ":";
    for (const std::string& part : working.folder) workingPath += "\\" + part;
    workingPath += "\\" + working.name;
    bool done = PutBytes(dosPath, working, content, "s");
    if (done && keep != win::ATTR_ARCHIVE) done = SetAttributes(workingPath, keep);
    done = done && !files_.Faulted(FileOp::Rename, dosPath) &&
           ReplaceFile(workingPath, dosPath, DosFiles::ReadOnlyTarget::Replace);
    if (done) return true;
    const int error = files_.LastError();
    const std::string text = files_.LastErrorText();
    std::vector<std::string> parts = working.folder;
    parts.push_back(working.name);
    RunWrite("mdel", {mtools::DrivePath(parts)});
    return error == DosFiles::kImageProblem ? files_.FailedBecause(text) : files_.Failed(error);
}

}  // namespace platform
