/*
 * Keeps the folder in which image exports are mounted, and cleans up after processes that ended
 * without doing so. The constructor checks the folder and takes this process's lock; a failure
 * lands in problem_, which NewMountPoint reports and CleanStale takes as a reason to do nothing.
 * Files are made and deleted relative to folderFd_, so they stay in the folder that was checked.
 * Whether another process lives is read from its lock file, and what is mounted from the kernel's
 * mount table.
 */
#include "platform/images/QemuRoom.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/images/QemuChild.h"

namespace platform::qemu {
namespace {

namespace fs = std::filesystem;

// mountinfo writes a space, tab, line break and backslash as octal escapes.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it is copied as it is; \040 becomes a
        // space.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<fs::path> MountPoints() {
    std::vector<fs::path> points;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point;
        if (fields >> id >> parent >> numbers >> root >> point) points.emplace_back(Unescape(point));
    }
    return points;
}

// "1234-2.disk" gives 1234; 0 for a name of no mount point of ours.
pid_t OwnerOf(const std::string& name) {
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string::npos || !name.ends_with(".disk")) return 0;
    const std::string digits = name.substr(0, dash);
    // Nine digits at most keep the number within pid_t and std::stol from throwing.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return 0;
    return static_cast<pid_t>(std::stol(digits));
}

std::string RoomFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/tarvik95";
    return "/tmp/tarvik95-" + std::to_string(::geteuid());
}

}  // namespace

// Asks the mount table rather than the path itself, so it works for a mount whose daemon no longer
// answers. The path must be spelt as it is in the table.
bool IsMounted(const fs::path& path) {
    for (const fs::path& point : MountPoints())
        if (point == path) return true;
    return false;
}

fs::path LogOf(const fs::path& mountPoint) {
    fs::path log = mountPoint;
    return log.replace_extension(".log");
}

Room& Room::Get() {
    static Room room;
    return room;
}

Room::Room() : folder_(RoomFolder()) {
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
        problem_ = "the folder " + folder_.string() + " could not be made: " + std::strerror(errno);
        return;
    }
    // O_NOFOLLOW turns down a link put in the folder's place. The owner and mode are then read
    // from the open folder, so what is checked is what is used.
    folderFd_.Reset(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!folderFd_.ok() || ::fstat(folderFd_.get(), &info) != 0) {
        problem_ = "the folder " + folder_.string() + " cannot be used: " +
                   (errno == ELOOP || errno == ENOTDIR ? std::string("it is not a folder of its own")
                                                       : std::string(std::strerror(errno)));
        return;
    }
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        problem_ = "the folder " + folder_.string() +
                   " is not safe to use: it must belong to you and be "
                   "writable by no one else";
        folderFd_.Reset(-1);
        return;
    }
    // Locked before it gets its name, so that no other program ever finds
    // it unlocked and takes this one for gone.
    const std::string lock = std::to_string(::getpid()) + ".lock";
    const std::string making = std::to_string(::getpid()) + ".locking";
    // The lock belongs to the open file and so outlasts the rename, which also replaces a lock
    // file left by an earlier process of the same number.
    lockFd_.Reset(::openat(folderFd_.get(), making.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lockFd_.ok() || ::flock(lockFd_.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::renameat(folderFd_.get(), making.c_str(), folderFd_.get(), lock.c_str()) != 0) {
        problem_ = "the lock file in " + folder_.string() + " could not be made: " + std::strerror(errno);
        return;
    }
}

Room::~Room() {
    if (lockFd_.ok()) ::unlinkat(folderFd_.get(), (std::to_string(::getpid()) + ".lock").c_str(), 0);
}

// A program that still runs holds its lock file; one that has gone, or
// whose lock file is missing, left its mounts behind.
void Room::CleanStale() const {
    if (!problem_.empty()) return;
    const pid_t self = ::getpid();
    // The kernel drops a lock when its process ends, so getting it shows that the owner is gone.
    // The lock file is then deleted, and a second question about the same owner finds none and
    // gives true again, which matters when it left several mounts.
    const auto gone = [this, self](pid_t owner) {
        if (owner == self) return false;
        const std::string lock = std::to_string(owner) + ".lock";
        fileio::Fd fd(::openat(folderFd_.get(), lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd.ok()) return errno == ENOENT;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
        ::unlinkat(folderFd_.get(), lock.c_str(), 0);
        return true;
    };
    // The mounts come first: a file is deleted below only once nothing is mounted on it.
    for (const fs::path& point : MountPoints())
        if (point.parent_path() == folder_ && OwnerOf(point.filename()) != 0 && gone(OwnerOf(point.filename())))
            Remove(point);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename();
        if (name.ends_with(".lock") && gone(static_cast<pid_t>(std::atol(name.c_str())))) continue;
        fs::path asPoint = entry.path();
        // Both 1234-2.disk and 1234-2.log become 1234-2.disk here, so a log is kept as long as its
        // mount point is still mounted.
        asPoint.replace_extension(".disk");
        if (OwnerOf(asPoint.filename()) != 0 && gone(OwnerOf(asPoint.filename())) && !IsMounted(asPoint))
            ::unlinkat(folderFd_.get(), name.c_str(), 0);
    }
}

fs::path Room::NewMountPoint(fileio::Fd& logFd, std::string& why) {
    if (!problem_.empty()) {
        why = problem_;
        return {};
    }
    // A name can be held by a file of an earlier process with the same number, which CleanStale
    // leaves alone; the next number is tried then. Other errors end the search at once.
    for (int tries = 0; tries < 100; ++tries) {
        const std::string name = std::to_string(::getpid()) + "-" + std::to_string(++made_) + ".disk";
        const int fd =
            ::openat(folderFd_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            const fs::path point = folder_ / name;
            const std::string log = LogOf(point).filename();
            ::unlinkat(folderFd_.get(), log.c_str(), 0);
            logFd.Reset(
                ::openat(folderFd_.get(), log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (logFd.ok()) return point;
            ::unlinkat(folderFd_.get(), name.c_str(), 0);
            break;
        }
        if (errno != EEXIST) break;
    }
    why = "no mount point could be made in " + folder_.string() + ": " + std::strerror(errno);
    return {};
}

void Room::Remove(const fs::path& mountPoint) const {
    // Both ways detach the mount even when it is in use. This comes before the deletions because a
    // file that is mounted on cannot be deleted.
    if (IsMounted(mountPoint) && RunChild({"fusermount3", "-u", "-z", "-q", mountPoint.string()}) != 0)
        ::umount2(mountPoint.c_str(), MNT_DETACH);
    const std::string log = LogOf(mountPoint).filename();
    ::unlinkat(folderFd_.get(), log.c_str(), 0);
    ::unlinkat(folderFd_.get(), mountPoint.filename().c_str(), 0);
}

}  // namespace platform::qemu
