#include "platform/files/DosFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/Attributes.h"
#include "platform/base/DosPath.h"
#include "platform/base/FileIo.h"
#include "platform/images/ImageDrive.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// What lstat says of a name: absent, a folder, a regular file or another
// thing (a link, a FIFO, a device).
enum class Kind { Missing, Folder, File, Other };

Kind KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return Kind::Folder;
    return S_ISREG(mode) ? Kind::File : Kind::Other;
}

Kind KindOf(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) != 0 ? Kind::Missing : KindOf(info.st_mode);
}

// What a Hold already knows of the name, else what lstat says.
Kind KindOf(const fs::path& path, const dospath::Found* found) {
    switch (found ? found->Known(path) : dospath::Found::Kind::Unknown) {
    case dospath::Found::Kind::Missing: return Kind::Missing;
    case dospath::Found::Kind::Folder: return Kind::Folder;
    case dospath::Found::Kind::File: return Kind::File;
    case dospath::Found::Kind::Link:
    case dospath::Found::Kind::Other: return Kind::Other;
    case dospath::Found::Kind::Unknown: break;
    }
    return KindOf(path);
}

bool IsFolder(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A rename that never replaces; where the file system cannot promise that,
// a look first and a plain rename.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (KindOf(to) != Kind::Missing) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Only a regular file that is there may be renamed or copied from.
int SourceError(Kind kind) {
    switch (kind) {
    case Kind::Missing: return ENOENT;
    case Kind::Folder: return EISDIR;
    case Kind::Other: return DosFiles::kNotRegularFile;
    case Kind::File: return 0;
    }
    return 0;
}

}  // namespace

DosFiles::DosFiles(const DriveMap& drives) : drives_(drives) { AdoptCheckedImages(); }
DosFiles::~DosFiles() = default;

DosFiles::Hold::Hold(const DosFiles& files) : files_(files) {
    if (files_.holds_++ == 0) files_.found_ = std::make_unique<dospath::Found>();
}

DosFiles::Hold::~Hold() {
    if (--files_.holds_ != 0) return;
    files_.found_.reset();
    files_.madeFiles_.clear();
}

void DosFiles::Made(const fs::path& path) const {
    madeFiles_.erase(path);
    if (found_) found_->Added(path);
}

void DosFiles::Removed(const fs::path& path) const {
    madeFiles_.erase(path);
    if (found_) found_->Removed(path);
}

void DosFiles::Renamed(const fs::path& from, const fs::path& to) const {
    madeFiles_.erase(from);
    madeFiles_.erase(to);
    if (found_) found_->Renamed(from, to);
}

std::string DosFiles::Describe(std::string_view dosPath) const {
    if (ImageDrive* image = ImageOf(dosPath)) return image->Describe(dosPath);
    const auto path = ResolveName(dosPath);
    if (!path) return std::string(dosPath);
    return std::string(dosPath) + " (" + path->string() + ")";
}

std::optional<fs::path> DosFiles::ResolveIn(std::string_view dosPath, bool followLast) const {
    const auto parsed = dospath::Parse(dosPath);
    if (!parsed) return std::nullopt;
    const auto drive = drives_.Find(parsed->letter);
    if (!drive) return std::nullopt;
    if (found_) return dospath::ResolveIn(*found_, drive->root, parsed->parts, followLast);
    return dospath::ResolveIn(drive->root, parsed->parts, followLast);
}

std::optional<fs::path> DosFiles::Resolve(std::string_view dosPath) const {
    if (ImageDrive* image = ImageOf(dosPath)) return image->Resolve(dosPath);
    return ResolveIn(dosPath, true);
}

std::optional<fs::path> DosFiles::ResolveName(std::string_view dosPath) const { return ResolveIn(dosPath, false); }

// A path that cannot be resolved is one that is not there as far as the
// caller can tell.
std::optional<fs::path> DosFiles::ResolveOrFail(std::string_view dosPath, bool followLast) const {
    auto path = ResolveIn(dosPath, followLast);
    if (!path) Failed(ENOENT);
    return path;
}

bool DosFiles::Exists(std::string_view dosPath, bool includeHiddenSystem) const {
    if (ImageDrive* image = ImageOf(dosPath)) return image->Exists(dosPath, includeHiddenSystem);
    const auto path = Resolve(dosPath);
    if (!path) return false;
    const auto attributes = attributes::Get(*path);
    if (!attributes) return false;
    return includeHiddenSystem || (*attributes & (win::ATTR_HIDDEN | win::ATTR_SYSTEM)) == 0;
}

std::optional<win::BYTE> DosFiles::GetAttributes(std::string_view dosPath) const {
    if (ImageDrive* image = ImageOf(dosPath)) return image->GetAttributes(dosPath);
    if (Faulted(FileOp::GetAttributes, dosPath)) return std::nullopt;
    const auto path = ResolveOrFail(dosPath);
    if (!path) return std::nullopt;
    auto attributes = attributes::Get(*path);
    if (!attributes) Failed();
    return attributes;
}

bool DosFiles::SetAttributes(std::string_view dosPath, win::BYTE attributes) {
    if (ImageDrive* image = ImageOf(dosPath)) return image->SetAttributes(dosPath, attributes);
    if (Faulted(FileOp::SetAttributes, dosPath)) return false;
    const auto path = ResolveOrFail(dosPath);
    if (!path) return false;
    return attributes::Set(*path, attributes) || Failed();
}

// Windows renames a read-only file but never over an existing one.
bool DosFiles::Rename(std::string_view from, std::string_view to) {
    if (ImageDrive* image = ImageOf(from); image || ImageOf(to))
        return image == ImageOf(to) ? image->Rename(from, to) : Failed(EXDEV);
    if (Faulted(FileOp::Rename, from)) return false;
    const auto source = ResolveOrFail(from, false);
    const auto target = ResolveOrFail(to, false);
    if (!source || !target) return false;
    if (KindOf(*source, found_.get()) == Kind::Missing) return Failed(ENOENT);
    if (*source == *target) return true;  // the same name, perhaps in another case
    if (!RenameNoReplace(*source, *target)) return Failed();
    Renamed(*source, *target);
    return true;
}

bool DosFiles::ReplaceFile(std::string_view from, std::string_view to, ReadOnlyTarget readOnly, bool* renamed) {
    if (renamed) *renamed = false;
    if (ImageDrive* image = ImageOf(from); image || ImageOf(to)) {
        const bool done = image == ImageOf(to) ? image->ReplaceFile(from, to, readOnly) : Failed(EXDEV);
        if (renamed) *renamed = done;
        return done;
    }
    const auto source = ResolveOrFail(from, false);
    const auto target = ResolveOrFail(to, false);
    if (!source || !target) return false;
    // Looked at again, not taken from a Hold: a name swapped for a link
    // since it was made must not become the target.
    struct stat info {};
    const Kind kind = ::lstat(source->c_str(), &info) != 0 ? Kind::Missing : KindOf(info.st_mode);
    if (const int error = SourceError(kind)) return Failed(error);
    // The file that is to take the name: the one made here, else the one
    // just looked at.
    const FileId mine{info.st_dev, info.st_ino};
    if (const auto made = madeFiles_.find(*source); made != madeFiles_.end() && made->second.id != mine)
        return Failed(kChangedMeanwhile);
    if (*source == *target) return true;
    const Kind existing = KindOf(*target, found_.get());
    if (existing == Kind::Folder) return Failed(EISDIR);
    if (existing == Kind::File && readOnly == ReadOnlyTarget::Refuse && attributes::IsReadOnly(*target))
        return Failed(EACCES);
    if (Faulted(FileOp::Rename, from)) return false;
    if (::rename(source->c_str(), target->c_str()) != 0) return Failed();
    Renamed(*source, *target);
    // rename(2) acts on names: what it moved is told by what the name holds
    // now, never taken for granted. A link (or another thing that is no
    // file) that took the name goes again, as a name; a file is left.
    struct stat now {};
    const bool there = ::lstat(target->c_str(), &now) == 0;
    const bool landed = there && S_ISREG(now.st_mode) && FileId{now.st_dev, now.st_ino} == mine;
    if (renamed) *renamed = true;
    if (!landed) {
        if (there && !S_ISREG(now.st_mode) && !S_ISDIR(now.st_mode) && ::unlink(target->c_str()) == 0) Removed(*target);
        (void)fileio::SyncFolder(target->parent_path());
        return Failed(kChangedMeanwhile);
    }
    return fileio::SyncFolder(target->parent_path()) || Failed();
}

// The read-only attribute protects a file from deletion also for root.
// A name that is not there is not there, whatever the fault hook says.
bool DosFiles::Delete(std::string_view dosPath) {
    if (ImageDrive* image = ImageOf(dosPath)) return image->Delete(dosPath);
    const auto path = ResolveOrFail(dosPath, false);
    if (!path) return false;
    const Kind kind = KindOf(*path, found_.get());
    if (kind == Kind::Missing) return Failed(ENOENT);
    if (Faulted(FileOp::Delete, dosPath)) return false;
    switch (kind) {
    case Kind::Missing: break;
    case Kind::Folder: return Failed(EISDIR);
    case Kind::File:
        if (attributes::IsReadOnly(*path)) return Failed(EACCES);
        break;
    case Kind::Other: break;
    }
    if (::unlink(path->c_str()) != 0) return Failed();
    Removed(*path);
    return true;
}

bool DosFiles::Copy(std::string_view from, std::string_view to) {
    if (ImageOf(from) || ImageOf(to)) return CopyWithImage(from, to);
    if (Faulted(FileOp::Copy, from)) return false;
    const auto source = ResolveOrFail(from);
    const auto target = ResolveOrFail(to);
    if (!source || !target) return false;
    // Copying a file onto itself would only put it at risk.
    if (*source == *target) return Failed(EINVAL);
    const auto bytes = ReadAll(from);
    return bytes && WriteAll(to, *bytes, win::BYTE{0});
}

bool DosFiles::HardLink(std::string_view from, std::string_view to) {
    if (ImageOf(from) || ImageOf(to)) return Failed(EPERM);  // FAT has no second names
    if (Faulted(FileOp::Link, from)) return false;
    const auto source = ResolveOrFail(from);
    const auto target = ResolveOrFail(to, false);
    if (!source || !target) return false;
    if (IsFolder(*source)) return Failed(EISDIR);
    if (::link(source->c_str(), target->c_str()) != 0) return Failed();
    Made(*target);
    return true;
}

}  // namespace platform
