// Reading and writing whole files and their lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/base/Attributes.h"
#include "platform/files/DosFiles.h"
#include "platform/base/FileIo.h"
#include "platform/images/ImageDrive.h"
#include "platform/base/TextLines.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using fileio::Fd;

bool IsFolder(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file that may be written: not a folder and, where it exists, not
// read-only (which also binds root). Records why not.
bool Writable(const DosFiles& files, const fs::path& path) {
    if (IsFolder(path)) return files.Failed(EISDIR);
    if (attributes::IsReadOnly(path)) return files.Failed(EACCES);
    return true;
}

// Writes, flushes and closes, asking the fault hook before each step. The
// attributes, when given, go on the file only once its bytes are on disk,
// and are flushed in turn.
bool FinishWrite(const DosFiles& files, std::string_view dosPath, Fd& fd, std::string_view content,
                 std::optional<win::BYTE> attributes = std::nullopt) {
    if (files.Faulted(FileOp::Write, dosPath)) return false;
    if (!fileio::WriteWhole(fd.get(), content)) return files.Failed();
    if (files.Faulted(FileOp::Flush, dosPath)) return false;
    if (::fsync(fd.get()) != 0) return files.Failed();
    if (attributes) {
        if (files.Faulted(FileOp::SetAttributes, dosPath)) return false;
        if (!attributes::SetOn(fd.get(), *attributes)) return files.FailedAt(FileOp::SetAttributes);
        if (files.Faulted(FileOp::Flush, dosPath)) return false;
        if (::fsync(fd.get()) != 0) return files.Failed();
    }
    if (files.Faulted(FileOp::Close, dosPath)) return false;
    return fd.Close() || files.Failed();
}

// The new file takes the place of the old one as far as anyone can tell:
// its permission bits, owner and DOS attributes.
void TakeOver(const fs::path& old, int freshFd) {
    struct stat info {};
    if (::stat(old.c_str(), &info) != 0) return;
    if (::fchown(freshFd, info.st_uid, info.st_gid) != 0) {
        // Another owner cannot be given away; the file stays the writer's.
    }
    ::fchmod(freshFd, info.st_mode & 07777);
    if (const auto bits = attributes::Get(old)) attributes::SetOn(freshFd, *bits);
}

}  // namespace

// Opened without waiting, and read only when it is a regular file: a FIFO
// would hang the program and a device may never end.
std::optional<std::string> DosFiles::ReadAll(std::string_view dosPath) const {
    if (ImageDrive* image = ImageOf(dosPath)) return image->ReadAll(dosPath);
    if (Faulted(FileOp::Open, dosPath)) return std::nullopt;
    const auto path = ResolveOrFail(dosPath);
    if (!path) return std::nullopt;
    // The path has its links followed already; one put there since is not.
    Fd fd(::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) return Failed(), std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Failed(), std::nullopt;
    if (S_ISDIR(info.st_mode)) return Failed(EISDIR), std::nullopt;
    if (!S_ISREG(info.st_mode)) return Failed(kNotRegularFile), std::nullopt;
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > kMaxReadSize) return FailedWith(kTooLarge, TooLargeText(size)), std::nullopt;
    std::string bytes;
    if (Faulted(FileOp::Read, dosPath)) return std::nullopt;
    if (!fileio::ReadWhole(fd.get(), bytes, static_cast<std::size_t>(size), kMaxReadSize + 1))
        return Failed(), std::nullopt;
    // A file that grew while it was read.
    if (bytes.size() > kMaxReadSize) return FailedWith(kTooLarge, TooLargeText(bytes.size())), std::nullopt;
    if (Faulted(FileOp::Close, dosPath)) return std::nullopt;
    if (!fd.Close()) return Failed(), std::nullopt;
    return bytes;
}

std::optional<std::vector<std::string>> DosFiles::ReadLines(std::string_view dosPath) const {
    const auto bytes = ReadAll(dosPath);
    if (!bytes) return std::nullopt;
    return SplitLines(*bytes);
}

bool DosFiles::WriteLines(std::string_view dosPath, const std::vector<std::string>& lines) {
    return WriteAll(dosPath, JoinLinesCrLf(lines));
}

bool DosFiles::WriteAll(std::string_view dosPath, std::string_view content) {
    return WriteAll(dosPath, content, std::nullopt);
}

// The path has its links followed already; one put there since is not.
bool DosFiles::WriteAll(std::string_view dosPath, std::string_view content, std::optional<win::BYTE> attributes) {
    if (ImageDrive* image = ImageOf(dosPath))
        return image->WriteAll(dosPath, content) && (!attributes || image->SetAttributes(dosPath, *attributes));
    const auto path = ResolveOrFail(dosPath);
    if (!path || !Writable(*this, *path)) return false;
    if (Faulted(FileOp::Create, dosPath)) return false;
    Fd fd(::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.ok()) return Failed();
    Made(*path);
    return FinishWrite(*this, dosPath, fd, content, attributes);
}

bool DosFiles::CreateNew(std::string_view dosPath, std::string_view content, std::optional<win::BYTE> attributes) {
    if (ImageDrive* image = ImageOf(dosPath)) {
        if (!image->CreateNew(dosPath, content)) return false;
        if (!attributes || image->SetAttributes(dosPath, *attributes)) return true;
        lastStep_ = FileOp::SetAttributes;
        return false;
    }
    const auto path = ResolveOrFail(dosPath, false);
    if (!path) return false;
    if (Faulted(FileOp::Create, dosPath)) return false;
    Fd fd(::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.ok()) return Failed();
    Made(*path);
    // Known by the file itself, so that a replace can tell it from one put
    // under its name by someone else.
    if (struct stat info{}; holds_ > 0 && ::fstat(fd.get(), &info) == 0) {
        auto kept = std::make_shared<Fd>(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
        if (kept->ok()) madeFiles_[*path] = {{info.st_dev, info.st_ino}, std::move(kept)};
    }
    if (FinishWrite(*this, dosPath, fd, content, attributes)) return true;
    const int error = lastError_;
    const auto step = lastStep_;
    if (::unlink(path->c_str()) == 0) Removed(*path);
    Failed(error);
    lastStep_ = step;
    return false;
}

// Either the old content or the new one is on disk, never a part.
bool DosFiles::WriteAllAtomically(std::string_view dosPath, std::string_view content) {
    if (ImageDrive* image = ImageOf(dosPath)) return image->WriteAllAtomically(dosPath, content);
    const auto path = ResolveOrFail(dosPath);
    if (!path || !Writable(*this, *path)) return false;
    if (Faulted(FileOp::Create, dosPath)) return false;
    Fd fd;
    const auto temporary = fileio::CreateTemporary(path->parent_path(), fd);
    if (!temporary) return Failed();
    TakeOver(*path, fd.get());
    bool done = FinishWrite(*this, dosPath, fd, content) && !Faulted(FileOp::Rename, dosPath);
    if (done && std::rename(temporary->c_str(), path->c_str()) != 0) done = Failed();
    if (!done) {
        ::unlink(temporary->c_str());
        return false;
    }
    Made(*path);
    return fileio::SyncFolder(path->parent_path()) || Failed();
}

}  // namespace platform
