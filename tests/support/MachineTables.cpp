#include "support/MachineTables.h"

#include <fstream>
#include <string>
#include <vector>

namespace testsupport {
namespace fs = std::filesystem;
namespace {

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A device folder as the kernel shows it, and its name in class/block.
void Device(const fs::path& sys, const fs::path& where, const std::string& number, bool partition) {
    Write(sys / where / "dev", number + "\n");
    if (partition) Write(sys / where / "partition", "1\n");
    fs::create_directory_symlink(fs::path("../..") / where, sys / "class" / "block" / where.filename());
}

// The kernel writes blanks, tabs, line breaks and backslashes in octal.
std::string Escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ') out += "\\040";
        else if (c == '\t') out += "\\011";
        else if (c == '\n') out += "\\012";
        else if (c == '\\') out += "\\134";
        else out += c;
    }
    return out;
}

struct Source {
    const char* number;
    const char* root;
    const char* type;
    const char* source;
};

Source SourceOf(MountSource source) {
    switch (source) {
    case MountSource::LocalPartition: return {"8:1", "/", "vfat", "/dev/sda1"};
    case MountSource::WholeDisk: return {"8:0", "/", "vfat", "/dev/sda"};
    case MountSource::LoopDevice: return {"7:0", "/", "vfat", "/dev/loop0"};
    case MountSource::LoopPartition: return {"259:0", "/", "vfat", "/dev/loop0p1"};
    case MountSource::Fuse: return {"8:1", "/", "fuseblk", "/dev/sda1"};
    case MountSource::Nfs: return {"0:52", "/", "nfs4", "server:/export/win95"};
    case MountSource::BindOfSubfolder: return {"8:1", "/win95", "vfat", "/dev/sda1"};
    }
    return {};
}

}  // namespace

MachineTables::MachineTables(fs::path folder) : folder_(std::move(folder)) {
    const fs::path sys = folder_ / "sys";
    fs::create_directories(sys / "class" / "block");
    Device(sys, "devices/pci0000:00/0000:00:17.0/ata1/block/sda", "8:0", false);
    Device(sys, "devices/pci0000:00/0000:00:17.0/ata1/block/sda/sda1", "8:1", true);
    Device(sys, "devices/virtual/block/loop0", "7:0", false);
    Write(sys / "devices/virtual/block/loop0/loop/backing_file", "/home/user/win95.img\n");
    Device(sys, "devices/virtual/block/loop0/loop0p1", "259:0", true);
    lines_.push_back({"/", "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw"});
    WriteMountInfo();
}

void MachineTables::Mount(const fs::path& mountPoint, MountSource source) {
    const Source from = SourceOf(source);
    const fs::path point = fs::weakly_canonical(mountPoint);
    lines_.push_back({point, std::to_string(100 + lines_.size()) + " 22 " + from.number + " " + from.root + " " +
                                 Escaped(point.string()) + " rw,relatime shared:7 - " + from.type + " " + from.source +
                                 " rw"});
    WriteMountInfo();
}

void MachineTables::Unmount(const fs::path& mountPoint) {
    const fs::path point = fs::weakly_canonical(mountPoint);
    std::erase_if(lines_, [&](const Line& line) { return line.mountPoint == point; });
    WriteMountInfo();
}

void MachineTables::WriteMountInfo() const {
    std::ofstream out(folder_ / "mountinfo", std::ios::trunc);
    for (const Line& line : lines_) out << line.text << "\n";
}

platform::SystemTables MachineTables::Tables() const { return {folder_ / "mountinfo", folder_ / "sys/class/block"}; }

}  // namespace testsupport
