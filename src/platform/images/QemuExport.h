#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/images/QemuFormat.h"

// A disk image of a QEMU format shown as one raw file: qemu-storage-daemon
// opens the image with the format's driver and exports the guest disk
// through FUSE at a mount point of the room. One daemon per image and
// access, shared by everyone in the process who opens that image, ended
// (and its mount point removed) when the last of them lets go, and at the
// latest when the program ends. The daemon takes QEMU's own locks on the
// image, so a virtual machine that runs it keeps us out and the other way
// round. Every flush of the raw file reaches the image file.
namespace platform::qemu {

// What the daemon is told when QEMU's lock on the image is held elsewhere.
inline constexpr const char* kImageInUse =
    "The disk image is in use by another program, perhaps a running virtual machine; shut it down first";

class Export {
public:
    // The export of `image` (an absolute path), started now or shared; null
    // with `why` (one sentence, without the file's name) when it cannot be.
    static std::shared_ptr<Export> Open(const std::filesystem::path& image, const Format& format, bool readOnly,
                                        std::string& why);
    ~Export();
    Export(const Export&) = delete;
    Export& operator=(const Export&) = delete;

    // The raw guest disk.
    const std::filesystem::path& File() const { return mountPoint_; }
    pid_t Daemon() const { return pid_; }
    // Ends the daemon and removes the mount point; done at most once.
    void Stop();

private:
    Export() = default;
    // Empty when the daemon serves the image; else why not.
    std::string Start(const std::filesystem::path& image, const Format& format, bool readOnly);

    std::filesystem::path mountPoint_;
    pid_t pid_ = -1;
};

}  // namespace platform::qemu
