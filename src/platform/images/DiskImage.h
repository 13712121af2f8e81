#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// Where the FAT file system of a disk image file lies: a bare FAT volume (a
// floppy or partition image), a primary partition of an MBR hard disk image,
// or either inside a fixed VHD (the raw disk and a 512-byte footer).
namespace platform::diskimage {

struct Volume {
    std::uint64_t offset = 0;  // in bytes from the start of the file
    int partition = 0;         // 1 to 4 on an MBR disk, 0 for a bare volume
    bool vhd = false;          // a fixed VHD around the raw disk
};

// Why an image cannot be used, in one sentence for the user (without the
// file's name, which the caller puts in front).
struct Refusal {
    std::string why;
};

using Found = std::variant<Volume, Refusal>;

// Reads the file's first sectors (and its last, for a VHD footer): a FAT
// volume at the start, or the partition to use on an MBR disk; `partition`
// 0 asks for the active FAT partition, 1 to 4 for that one. The formats
// QEMU opens are found before, by their first bytes (platform/QemuFormat.h).
Found Locate(int fd, int partition);

// Whether the 512 bytes are the boot sector of a FAT12, FAT16 or FAT32 file
// system (a BIOS parameter block that makes sense).
bool IsFatBootSector(std::string_view sector);

}  // namespace platform::diskimage
