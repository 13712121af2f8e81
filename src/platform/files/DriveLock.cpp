// One writer at a time on a folder drive.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/files/DosFiles.h"

namespace platform {
namespace {

// The folder itself, not a name in it: a flock there binds every process
// and user that can open the folder, and goes with the descriptor.
int LockFolder(const std::filesystem::path& root, std::chrono::milliseconds wait) {
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        // A file system that keeps no such locks (NFS turns them into byte
        // locks, which a folder cannot take) leaves the write as it was.
        if (errno == ENOLCK || errno == EBADF || errno == EOPNOTSUPP || errno == EINVAL) return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= until) {
            errno = EWOULDBLOCK;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

}  // namespace

DosFiles::WriteLock::WriteLock(const DosFiles& files, char drive, Wait wait) : files_(files), drive_(drive) {
    const auto mapped = files_.drives_.Find(drive);
    if (!mapped) {
        files_.Failed(ENOENT);
        return;
    }
    if (files_.drives_.IsImage(drive)) {
        taken_ = true;  // the image's own lock keeps other writers out
        return;
    }
    HeldLock& held = files_.locks_[drive];
    if (held.count == 0) {
        held.fd = LockFolder(mapped->root, std::chrono::milliseconds(wait == Wait::No ? 0 : kLockWaitMilliseconds));
        if (held.fd < 0) {
            if (errno == EWOULDBLOCK) files_.FailedInUse("another program is writing to the drive");
            else files_.Failed();
            files_.locks_.erase(drive);
            return;
        }
    }
    ++held.count;
    taken_ = true;
}

DosFiles::WriteLock::~WriteLock() {
    if (!taken_) return;
    const auto held = files_.locks_.find(drive_);
    if (held == files_.locks_.end() || --held->second.count > 0) return;
    ::close(held->second.fd);
    files_.locks_.erase(held);
}

}  // namespace platform
