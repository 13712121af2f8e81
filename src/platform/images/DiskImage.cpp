/*
 * Works out at which byte of an open image file its FAT volume begins, or why the image cannot be
 * used. Locate reads the first sector and, where there is room for one, a VHD footer at the end,
 * which it takes off the size before InRawDisk judges the rest. InRawDisk tries the sector as a
 * FAT boot sector first and as a partition table second, then reads the boot sector of the
 * partition chosen. Sizes claimed on the disk are held against the space there is before a Volume
 * is returned. Nothing is kept between calls, and pread leaves the descriptor's position alone.
 */
#include "platform/images/DiskImage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>

namespace platform::diskimage {
namespace {

// The unit of partition table entries and of the VHD footer. A volume may use larger sectors,
// which its boot sector tells.
constexpr std::size_t kSector = 512;

// The caller makes sure that b reaches at + 1. The casts keep a byte of 0x80 or more from turning
// negative: the bytes 55 AA give 0xAA55.
unsigned Le16(std::string_view b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
std::uint32_t Le32(std::string_view b, std::size_t at) { return Le16(b, at) | std::uint32_t{Le16(b, at + 2)} << 16; }
// VHD footers store the high byte first, unlike FAT and MBR fields: 00 00 00 02 gives 2.
std::uint32_t Be32(std::string_view b, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
}
unsigned Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// The result is shorter than asked at the end of the file and after a read error alike, so callers
// must look at its length.
std::string ReadAt(int fd, std::uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size - got, static_cast<off_t>(offset + got));
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

bool IsFatType(unsigned type) {
    switch (type & ~0x10u) {  // 0x1x: the same type, hidden
    case 0x01:
    case 0x04:
    case 0x06:
    case 0x0B:
    case 0x0C:
    case 0x0E: return true;
    default: return false;
    }
}
bool IsExtended(unsigned type) { return type == 0x05 || type == 0x0F || type == 0x85; }

struct Entry {
    unsigned status = 0, type = 0;
    std::uint32_t start = 0, sectors = 0;
};

// The four primary entries, or none when the sector holds no partition table.
std::optional<std::array<Entry, 4>> PartitionTable(std::string_view sector) {
    if (sector.size() < kSector || Byte(sector, 510) != 0x55 || Byte(sector, 511) != 0xAA) return std::nullopt;
    std::array<Entry, 4> entries{};
    bool any = false;
    for (std::size_t i = 0; i < 4; ++i) {
        // Entries take 16 bytes each from byte 446 on. The third (i = 2) starts at 478, with its
        // type at 482, its first sector at 486 and its sector count at 490.
        const std::size_t at = 446 + 16 * i;
        entries[i] = {Byte(sector, at), Byte(sector, at + 4), Le32(sector, at + 8), Le32(sector, at + 12)};
        // One entry with another status rejects the whole sector, as its bytes are then not taken
        // for a table.
        if (entries[i].status != 0x00 && entries[i].status != 0x80) return std::nullopt;
        any = any || entries[i].type != 0;
    }
    if (!any) return std::nullopt;
    return entries;
}

std::string TypeText(unsigned type) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", type & 0xFFu);
    return text;
}

// The partition asked for, or the active one, or the only FAT one.
std::variant<int, Refusal> ChoosePartition(const std::array<Entry, 4>& entries, int asked) {
    // Partitions count from 1 and the array from 0, with 0 meaning no choice, so asked must be 0
    // to 4.
    if (asked != 0) {
        const Entry& e = entries[static_cast<std::size_t>(asked - 1)];
        const std::string n = std::to_string(asked);
        if (e.type == 0) return Refusal{"has no partition " + n};
        if (IsExtended(e.type))
            return Refusal{"partition " + n +
                           " is an extended partition, whose logical drives Tarvik 95 cannot reach; "
                           "choose a primary FAT partition with @N"};
        if (!IsFatType(e.type))
            return Refusal{"partition " + n + " is not a FAT partition (type " + TypeText(e.type) + ")"};
        return asked;
    }
    int active = 0, fat = 0, fatCount = 0;
    for (int i = 0; i < 4; ++i) {
        // Should several entries be marked active, the first one counts.
        if (entries[static_cast<std::size_t>(i)].status == 0x80 && active == 0) active = i + 1;
        if (IsFatType(entries[static_cast<std::size_t>(i)].type)) {
            ++fatCount;
            if (fat == 0) fat = i + 1;
        }
    }
    // An active partition that is not FAT is refused even when another one is FAT; the user then
    // has to choose by number.
    if (active != 0) {
        const unsigned type = entries[static_cast<std::size_t>(active - 1)].type;
        if (IsFatType(type)) return active;
        return Refusal{"its active partition " + std::to_string(active) + " is not a FAT partition (type " +
                       TypeText(type) + "); choose the Windows 95 partition with @N, e.g. FILE@2"};
    }
    if (fatCount == 1) return fat;
    if (fatCount == 0) return Refusal{"has no FAT partition among its primary partitions"};
    return Refusal{"has no active partition; choose the Windows 95 partition with @N, e.g. FILE@1"};
}

// The bytes the FAT volume whose boot sector this is spans.
std::uint64_t VolumeBytes(std::string_view boot) {
    // The 16-bit count is 0 when the volume has too many sectors for it, and the 32-bit one holds
    // instead. A floppy with 2880 sectors of 512 bytes gives 1474560. The product is made in 64
    // bits, since large volumes pass 4 GiB.
    const std::uint64_t sectors = Le16(boot, 19) != 0 ? Le16(boot, 19) : Le32(boot, 32);
    return sectors * Le16(boot, 11);
}

std::string Bytes(std::uint64_t n) { return std::to_string(n) + " bytes"; }

// Two partitions that share sectors: writing one damages the other.
std::optional<Refusal> Overlap(const std::array<Entry, 4>& entries) {
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = i + 1; j < 4; ++j) {
            const Entry& a = entries[i];
            const Entry& b = entries[j];
            // Unused and empty entries cover no sectors. Extended partitions do take part in the
            // comparison.
            if (a.type == 0 || b.type == 0 || a.sectors == 0 || b.sectors == 0) continue;
            // Ends are exclusive and 64 bits wide, so the sum cannot wrap. A partition ending at
            // 1000 and one starting at 1000 only touch, because 1000 < 1000 is false.
            const std::uint64_t aEnd = std::uint64_t{a.start} + a.sectors, bEnd = std::uint64_t{b.start} + b.sectors;
            if (a.start < bEnd && b.start < aEnd)
                return Refusal{"is damaged: its partitions " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                               " overlap, so a write to one would overwrite the other"};
        }
    return std::nullopt;
}

Found InRawDisk(int fd, std::string_view first, std::uint64_t rawSize, int partition, bool vhd) {
    // This test has to come before the partition table: a FAT boot sector commonly ends in 55 AA
    // too, and its boot code would be read as entries.
    if (IsFatBootSector(first)) {
        if (partition != 0)
            return Refusal{"is a FAT volume without a partition table, so it has no partition " +
                           std::to_string(partition) + "; leave out @" + std::to_string(partition)};
        // rawSize leaves out a VHD footer, so a volume that would reach into the footer is refused
        // as well.
        if (VolumeBytes(first) > rawSize)
            return Refusal{"is damaged: its boot sector says the volume holds " + Bytes(VolumeBytes(first)) +
                           ", but the image holds only " + Bytes(rawSize) + " (it may have been cut short)"};
        return Volume{0, 0, vhd};
    }
    const auto entries = PartitionTable(first);
    if (!entries) {
        if (vhd) return Refusal{"is a fixed VHD whose disk holds neither a FAT volume nor an MBR partition table"};
        return Refusal{
            "is neither a folder nor a disk image Tarvik 95 can read (a FAT volume, an MBR hard disk "
            "image or a fixed VHD)"};
    }
    // The whole table is judged before a partition is picked, so an overlap between two others
    // also refuses the image.
    if (const auto overlap = Overlap(*entries)) return *overlap;
    const auto chosen = ChoosePartition(*entries, partition);
    if (const auto* refusal = std::get_if<Refusal>(&chosen)) return *refusal;
    const int n = std::get<int>(chosen);
    // Widened before multiplying, since a start sector times 512 can pass 32 bits. Start 63 gives
    // byte 32256.
    const std::uint64_t offset = std::uint64_t{(*entries)[static_cast<std::size_t>(n - 1)].start} * kSector;
    const std::string n_text = std::to_string(n);
    const std::uint64_t end = offset + std::uint64_t{(*entries)[static_cast<std::size_t>(n - 1)].sectors} * kSector;
    // Offset 0 would be the sector of the partition table itself, and the boot sector read below
    // must fit in the image.
    if (offset == 0 || offset + kSector > rawSize) return Refusal{"partition " + n_text + " lies outside the image"};
    if (end > rawSize)
        return Refusal{"is damaged: its partition table says partition " + n_text + " ends after " + Bytes(end) +
                       ", but the image holds only " + Bytes(rawSize) + " (it may have been cut short)"};
    const std::string boot = ReadAt(fd, offset, kSector);
    if (!IsFatBootSector(boot))
        return Refusal{"partition " + n_text + " holds no FAT file system (it may not be formatted yet)"};
    // A volume may be smaller than its partition, but a larger one would reach into what follows.
    if (offset + VolumeBytes(boot) > end)
        return Refusal{"is damaged: the boot sector of partition " + n_text + " says its volume holds " +
                       Bytes(VolumeBytes(boot)) + ", more than the partition's " + Bytes(end - offset)};
    return Volume{offset, n, vhd};
}

}  // namespace

bool IsFatBootSector(std::string_view s) {
    if (s.size() < kSector) return false;
    // FAT boot sectors begin with an x86 jump, short (EB) or near (E9).
    if (Byte(s, 0) != 0xEB && Byte(s, 0) != 0xE9) return false;
    const unsigned bytesPerSector = Le16(s, 11);
    const unsigned perCluster = Byte(s, 13);
    if (bytesPerSector != 512 && bytesPerSector != 1024 && bytesPerSector != 2048 && bytesPerSector != 4096)
        return false;
    // A power of two has one bit set: 8 & 7 is 0 and passes, 6 & 5 is 4 and fails.
    if (perCluster == 0 || (perCluster & (perCluster - 1)) != 0) return false;
    // The boot sector itself is a reserved sector, so that count cannot be 0; one or two FATs are
    // accepted.
    if (Le16(s, 14) == 0 || Byte(s, 16) == 0 || Byte(s, 16) > 2) return false;
    const unsigned media = Byte(s, 21);
    if (media != 0xF0 && media < 0xF8) return false;
    if (Le16(s, 19) == 0 && Le32(s, 32) == 0) return false;
    // FAT32 keeps its FAT size in the extended block and has no fixed root.
    return Le16(s, 22) != 0 || (Le32(s, 36) != 0 && Le16(s, 17) == 0);
}

Found Locate(int fd, int partition) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Refusal{"cannot be read"};
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::string first = ReadAt(fd, 0, kSector);
    // Room for at least one disk sector and a footer; below 1024 bytes no footer is looked for.
    if (size >= 2 * kSector) {
        const std::string footer = ReadAt(fd, size - kSector, kSector);
        if (footer.size() == kSector && footer.substr(0, 8) == "conectix") {
            // A VHD that grows starts with a copy of its footer, found before.
            if (Be32(footer, 60) != 2) return Refusal{"is a VHD that grows, but its first sector is damaged"};
            // The footer is not part of the disk, so partitions and volumes must end before it.
            return InRawDisk(fd, first, size - kSector, partition, true);
        }
    }
    if (first.size() < kSector)
        return Refusal{"is neither a folder nor a disk image Tarvik 95 can read (it is too small for one)"};
    return InRawDisk(fd, first, size, partition, false);
}

}  // namespace platform::diskimage
