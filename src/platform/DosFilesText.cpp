// Reading and writing whole files and their lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Attributes.h"
#include "platform/DosFiles.h"
#include "platform/FileIo.h"
#include "platform/TextLines.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using fileio::Fd;

bool IsFolder(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file that may be written: not a folder and, where it exists, not
// read-only (which also binds root).
bool Writable(const fs::path& path) { return !IsFolder(path) && !attributes::IsReadOnly(path); }

// Writes, flushes and closes, asking the fault hook before each step.
bool FinishWrite(const DosFiles& files, std::string_view dosPath, Fd& fd, std::string_view content) {
    if (files.Faulted(FileOp::Write, dosPath) || !fileio::WriteWhole(fd.get(), content)) return false;
    if (files.Faulted(FileOp::Flush, dosPath) || ::fsync(fd.get()) != 0) return false;
    return !files.Faulted(FileOp::Close, dosPath) && fd.Close();
}

// The new file takes the place of the old one as far as anyone can tell:
// its permission bits, owner and DOS attributes.
void TakeOver(const fs::path& old, const fs::path& fresh, int freshFd) {
    struct stat info {};
    if (::stat(old.c_str(), &info) != 0) return;
    if (::fchown(freshFd, info.st_uid, info.st_gid) != 0) {
        // Another owner cannot be given away; the file stays the writer's.
    }
    ::fchmod(freshFd, info.st_mode & 07777);
    if (const auto bits = attributes::Get(old)) attributes::Set(fresh, *bits);
}

}  // namespace

std::optional<std::string> DosFiles::ReadAll(std::string_view dosPath) const {
    if (Faulted(FileOp::Open, dosPath)) return std::nullopt;
    const auto path = Resolve(dosPath);
    if (!path || IsFolder(*path)) return std::nullopt;
    Fd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) return std::nullopt;
    std::string bytes;
    if (Faulted(FileOp::Read, dosPath) || !fileio::ReadWhole(fd.get(), bytes)) return std::nullopt;
    if (Faulted(FileOp::Close, dosPath) || !fd.Close()) return std::nullopt;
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
    const auto path = Resolve(dosPath);
    if (!path || !Writable(*path)) return false;
    if (Faulted(FileOp::Create, dosPath)) return false;
    Fd fd(::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.ok()) return false;
    return FinishWrite(*this, dosPath, fd, content);
}

// Either the old content or the new one is on disk, never a part.
bool DosFiles::WriteAllAtomically(std::string_view dosPath, std::string_view content) {
    const auto path = Resolve(dosPath);
    if (!path || !Writable(*path)) return false;
    if (Faulted(FileOp::Create, dosPath)) return false;
    Fd fd;
    const auto temporary = fileio::CreateTemporary(path->parent_path(), fd);
    if (!temporary) return false;
    TakeOver(*path, *temporary, fd.get());
    bool done = FinishWrite(*this, dosPath, fd, content);
    done = done && !Faulted(FileOp::Rename, dosPath) && std::rename(temporary->c_str(), path->c_str()) == 0;
    if (!done) {
        ::unlink(temporary->c_str());
        return false;
    }
    return fileio::SyncFolder(path->parent_path());
}

}  // namespace platform
