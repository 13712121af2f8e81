// Opening and locking a drive's image file, and the check at start.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ImageDrive.h"

namespace platform {
namespace {

std::string LockProblem(int error) {
    if (error == EAGAIN || error == EACCES)
        return "The disk image is in use by another program, perhaps a running virtual machine; shut it down first";
    return std::string("The disk image could not be locked: ") + std::strerror(error);
}

}  // namespace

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
        inUse_ = errno == EAGAIN || errno == EACCES;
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
    if (!listed.Ok()) return "mtools cannot read the FAT file system in the image: " + listed.Said();
    return std::nullopt;
}

std::optional<diskimage::Volume> PeekVolume(const DriveMap::Drive& drive) {
    const fileio::Fd fd(::open(drive.root.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.ok()) return std::nullopt;
    const diskimage::Found found = diskimage::Locate(fd.get(), drive.root.string(), drive.partition);
    if (const auto* volume = std::get_if<diskimage::Volume>(&found)) return *volume;
    return std::nullopt;
}

}  // namespace platform
