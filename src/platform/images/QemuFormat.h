#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The disk image formats that QEMU's block layer opens for us, known by the
// image's first bytes (never by its name).
namespace platform::qemu {

struct Format {
    std::string name;    // as users know it: "QCOW2", "VDI", "dynamic VHD"
    std::string driver;  // QEMU's block driver: "qcow2", "vdi", "vpc"
    // Why the image must not be opened at all (a differencing VHD); empty
    // when it may.
    std::string refusal;
    // The driver cannot rewrite it in place (a stream-optimized VMDK).
    bool readOnly = false;
};

// The format of an image whose first sector is `head`, none for a raw one
// (a bare FAT volume, an MBR disk, a fixed VHD).
std::optional<Format> Recognise(std::string_view head);

// Where the image cannot be opened through QEMU here: how to edit a raw copy
// instead and convert it back, with a copy name that is not taken yet.
std::string RawCopyRecipe(const std::filesystem::path& image, const Format& format);

}  // namespace platform::qemu
