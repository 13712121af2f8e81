#pragma once
#include <filesystem>
#include <string>

#include "platform/base/FileIo.h"

// The per-user folder where the images QEMU opens for us appear as files:
// $XDG_RUNTIME_DIR/tarvik95, or /tmp/tarvik95-<uid> (mode 0700) without it.
// A running program holds a lock on "<pid>.lock" there for as long as it
// runs; the mount points it makes are "<pid>-<n>.disk". Mounts whose
// program has gone (killed before it could unmount them) are unmounted
// before each new mount.
namespace platform::qemu {

class Room {
public:
    // The process's one room, made on first use.
    static Room& Get();
    ~Room();

    // Empty when the folder can be used; else why not, in one sentence.
    const std::string& Problem() const { return problem_; }
    const std::filesystem::path& Folder() const { return folder_; }
    // A new, empty mount point of ours and its log, opened for writing into
    // `logFd`; an empty path with `why` on failure.
    std::filesystem::path NewMountPoint(fileio::Fd& logFd, std::string& why);
    // Unmounts (if mounted) and removes a mount point and its log.
    void Remove(const std::filesystem::path& mountPoint) const;

    // Unmounts and removes what programs that have gone left here.
    void CleanStale() const;

private:
    Room();

    std::filesystem::path folder_;
    fileio::Fd folderFd_, lockFd_;
    std::string problem_;
    int made_ = 0;
};

// Whether the path is a mount point in this process's view of the mounts.
bool IsMounted(const std::filesystem::path& path);

// The log beside a mount point, where its daemon writes what it says.
std::filesystem::path LogOf(const std::filesystem::path& mountPoint);

}  // namespace platform::qemu
