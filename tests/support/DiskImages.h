#pragma once
// Disk images made in the test with mtools, in a temporary folder removed at
// the end: a 1.44 MB floppy, FAT16 and FAT32 hard disks with an MBR, and a
// fixed VHD (a FAT16 disk and its footer). The test looks into them with
// mtools too (mtype, mattrib, mdir) and checks them with fsck.fat -n on the
// FAT volume cut out of the image with dd.
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace testsupport {

enum class ImageKind { Floppy, Fat16Disk, Fat32Disk, FixedVhd };
std::string KindName(ImageKind kind);

// A command's exit status and what it printed.
struct Ran {
    int status = -1;
    std::string out, err;
};
// Runs the program (found on PATH) with the arguments, no shell, stdin from
// /dev/null; mtools with HOME and MTOOLSRC of the given folder.
Ran RunCommand(const std::vector<std::string>& argv, const std::filesystem::path& home = {});

// Whether the image file is free of every other process's OFD write lock
// within the time given, looked at every millisecond.
bool WaitUntilImageFree(const std::filesystem::path& file, std::chrono::milliseconds limit, int openFlags);

class DiskImage {
public:
    explicit DiskImage(ImageKind kind);
    ~DiskImage();
    DiskImage(const DiskImage&) = delete;
    DiskImage& operator=(const DiskImage&) = delete;

    const std::filesystem::path& File() const { return file_; }
    ImageKind Kind() const { return kind_; }
    std::uint64_t Offset() const { return offset_; }

    // Puts exactly these bytes as a file of the root, with the attributes.
    void Put(const std::string& name, const std::string& bytes, win::BYTE attributes = 0) const;
    std::optional<std::string> Bytes(const std::string& name) const;
    std::optional<win::BYTE> Attributes(const std::string& name) const;
    std::set<std::string> RootNames() const;

    // fsck.fat -n on the volume: whether it found nothing, and its words.
    struct Check {
        bool clean = false;
        bool lostClusters = false;
        std::string said;
    };
    Check Fsck() const;
    // Marks the clusters of the file free in both FATs, as a copy cut off
    // before its FAT was written leaves them (FAT16 images only).
    void BreakChain(const std::string& name) const;
    // fsck.fat -a on the volume, written back into the image: what a kill
    // left is mended before the next one is counted.
    void Repair() const;
    // Whether no process holds a lock on the image any more, waiting up to
    // about five seconds: the mtools child of a killed program dies with it,
    // and the image is free once it has gone.
    bool WaitUntilFree() const;

private:
    std::string Image() const;  // mtools' -i argument, with the offset
    ImageKind kind_;
    std::filesystem::path folder_, file_;
    std::uint64_t offset_ = 0;
    std::uint64_t volumeBytes_ = 0;
};

// A file whose first bytes are those of another image format.
void WriteForeignImage(const std::filesystem::path& file, const std::string& format);

}  // namespace testsupport
