#include "platform/DosFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Attributes.h"
#include "platform/DosPath.h"
#include "platform/FileIo.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Present(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A rename that never replaces; where the file system cannot promise that,
// a look first and a plain rename.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (Present(to)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

DosFiles::DosFiles(const DriveMap& drives) : drives_(drives) {}

std::optional<fs::path> DosFiles::Resolve(std::string_view dosPath) const {
    const auto parsed = dospath::Parse(dosPath);
    if (!parsed) return std::nullopt;
    const auto drive = drives_.Find(parsed->letter);
    if (!drive) return std::nullopt;
    return dospath::ResolveIn(drive->root, parsed->parts);
}

bool DosFiles::Exists(std::string_view dosPath, bool includeHiddenSystem) const {
    const auto path = Resolve(dosPath);
    if (!path) return false;
    const auto attributes = attributes::Get(*path);
    if (!attributes) return false;
    return includeHiddenSystem || (*attributes & (win::ATTR_HIDDEN | win::ATTR_SYSTEM)) == 0;
}

std::optional<win::BYTE> DosFiles::GetAttributes(std::string_view dosPath) const {
    if (Faulted(FileOp::GetAttributes, dosPath)) return std::nullopt;
    const auto path = Resolve(dosPath);
    if (!path) return std::nullopt;
    return attributes::Get(*path);
}

bool DosFiles::SetAttributes(std::string_view dosPath, win::BYTE attributes) {
    if (Faulted(FileOp::SetAttributes, dosPath)) return false;
    const auto path = Resolve(dosPath);
    return path && attributes::Set(*path, attributes);
}

// Windows renames a read-only file but never over an existing one.
bool DosFiles::Rename(std::string_view from, std::string_view to) {
    if (Faulted(FileOp::Rename, from)) return false;
    const auto source = Resolve(from);
    const auto target = Resolve(to);
    if (!source || !target || !Present(*source)) return false;
    if (*source == *target) return true;  // the same name, perhaps in another case
    return RenameNoReplace(*source, *target);
}

bool DosFiles::ReplaceFile(std::string_view from, std::string_view to) {
    if (Faulted(FileOp::Rename, from)) return false;
    const auto source = Resolve(from);
    const auto target = Resolve(to);
    if (!source || !target || !Present(*source) || IsFolder(*source)) return false;
    if (*source == *target) return true;
    if (Present(*target) && (IsFolder(*target) || attributes::IsReadOnly(*target))) return false;
    if (::rename(source->c_str(), target->c_str()) != 0) return false;
    return fileio::SyncFolder(target->parent_path());
}

// The read-only attribute protects a file from deletion also for root.
bool DosFiles::Delete(std::string_view dosPath) {
    if (Faulted(FileOp::Delete, dosPath)) return false;
    const auto path = Resolve(dosPath);
    if (!path || !Present(*path) || IsFolder(*path) || attributes::IsReadOnly(*path)) return false;
    return ::unlink(path->c_str()) == 0;
}

bool DosFiles::Copy(std::string_view from, std::string_view to) {
    if (Faulted(FileOp::Copy, from)) return false;
    const auto source = Resolve(from);
    const auto target = Resolve(to);
    // Copying a file onto itself would only put it at risk.
    if (!source || !target || *source == *target || IsFolder(*source)) return false;
    const auto bytes = ReadAll(from);
    if (!bytes) return false;
    if (!WriteAll(to, *bytes)) return false;
    return attributes::Set(*target, 0);
}

bool DosFiles::HardLink(std::string_view from, std::string_view to) {
    if (Faulted(FileOp::Link, from)) return false;
    const auto source = Resolve(from);
    const auto target = Resolve(to);
    if (!source || !target || IsFolder(*source)) return false;
    return ::link(source->c_str(), target->c_str()) == 0;
}

}  // namespace platform
