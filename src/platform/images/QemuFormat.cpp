/*
 * Tells disk image formats apart by the bytes at their start and words the advice for working on a
 * raw copy. Recognise compares magic strings in turn and reads a few numbers, in the byte order
 * each format uses, once the head is known to be long enough. The Format it returns names the QEMU
 * driver, which RawCopyRecipe puts into the command for converting back. No state is kept between
 * calls.
 */
#include "platform/images/QemuFormat.h"

#include <cstdint>
#include <system_error>

namespace platform::qemu {
namespace {

// The caller checks that four bytes are there from `at` on. The cast keeps a byte such as 0xfb
// from being sign-extended over the higher bits.
std::uint32_t Be32(std::string_view b, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
}
unsigned Le16(std::string_view b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
// The bytes 7f 10 da be give 0x107f and 0xbeda, together 0xbeda107f.
std::uint32_t Le32(std::string_view b, std::size_t at) { return Le16(b, at) | std::uint32_t{Le16(b, at + 2)} << 16; }

// A sparse VMDK whose grains are compressed can only be written from
// start to end, as it is made.
bool StreamOptimized(std::string_view head) {
    constexpr std::size_t kCompressAlgorithm = 77;
    return head.size() >= kCompressAlgorithm + 2 && Le16(head, kCompressAlgorithm) != 0;
}

// A name is shown as it is where the shell would take it as one word.
std::string ShellWord(std::string_view name) {
    // An empty name is not plain: it has to come out as '' to remain a word of the command.
    bool plain = !name.empty();
    for (char c : name) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string_view("._/-+~,@=%").find(c) != std::string_view::npos;
        plain = plain && safe;
    }
    if (plain) return std::string(name);
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes them, stands escaped and
    // opens them again: it's becomes 'it'\''s'.
    for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// "win95.qcow2" becomes "win95.img", or "win95-raw.img", "win95-raw-2.img"
// and so on when that is taken: the copy never overwrites a file.
std::filesystem::path RawCopyName(const std::filesystem::path& image) {
    const std::filesystem::path folder = image.parent_path();
    const std::string stem = image.stem().string();
    std::error_code error;
    for (int n = 0; n < 1000; ++n) {
        const std::string name =
            n == 0 ? stem + ".img" : stem + "-raw" + (n == 1 ? "" : "-" + std::to_string(n)) + ".img";
        const std::filesystem::path copy = folder / name;
        // symlink_status does not follow links, so a name held by a dangling link counts as taken.
        if (copy != image && !std::filesystem::exists(std::filesystem::symlink_status(copy, error))) return copy;
    }
    return folder / (stem + "-raw.img");
}

}  // namespace

std::string RawCopyRecipe(const std::filesystem::path& image, const Format& format) {
    const std::string copy = ShellWord(RawCopyName(image).string());
    const std::string original = ShellWord(image.string());
    return "make a raw copy with \"qemu-img convert -O raw " + original + " " + copy +
           "\", give that copy instead, and convert it back afterwards with \"qemu-img convert -O " + format.driver +
           " " + copy + " " + original + "\" (which replaces the image; its internal snapshots are not carried over)";
}

std::optional<Format> Recognise(std::string_view head) {
    const auto starts = [&head](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
    if (starts("QFI\xfb") && head.size() >= 8) {
        // Only version 1 is QCOW; any other number in bytes 4 to 7 is taken as QCOW2.
        if (Be32(head, 4) == 1) return Format{"QCOW", "qcow", "", false};
        return Format{"QCOW2", "qcow2", "", false};
    }
    // The length is given because the magic ends in a zero byte, at which a plain literal would
    // stop.
    if (starts(std::string_view("QED\0", 4))) return Format{"QED", "qed", "", false};
    if (starts("vhdxfile")) return Format{"VHDX", "vhdx", "", false};
    if (starts("KDMV")) return Format{"VMDK", "vmdk", "", StreamOptimized(head)};
    if (starts("# Disk DescriptorFile")) {
        const bool stream = head.find("createType=\"streamOptimized\"") != std::string_view::npos;
        return Format{"VMDK", "vmdk", "", stream};
    }
    if (head.size() >= 0x44 && Le32(head, 0x40) == 0xbeda107f) return Format{"VDI", "vdi", "", false};
    if (starts("WithoutFreeSpace") || starts("WithouFreSpacExt")) return Format{"Parallels", "parallels", "", false};
    // A VHD that grows keeps a copy of its footer at the start.
    if (starts("conectix") && head.size() >= 64) {
        // Bytes 60 to 63 hold the type. A differencing disk still gets a Format, with its refusal
        // filled in, since no result would mean a raw image.
        constexpr std::uint32_t kDifferencing = 4;
        if (Be32(head, 60) != kDifferencing) return Format{"dynamic VHD", "vpc", "", false};
        return Format{"differencing VHD", "vpc",
                      "is a differencing VHD, which Tarvik 95 cannot open: QEMU would read it without its parent "
                      "disk, so a write would hide the parent's data; merge it into its parent first",
                      false};
    }
    return std::nullopt;
}

}  // namespace platform::qemu
