#include "support/DiskImages.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSector = 512;
// The hard disks' geometry: 16 heads, 63 sectors a track, the partition
// from the second track to the end.
constexpr std::uint64_t kHeads = 16, kTrack = 63;

std::string ReadStream(FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

void WriteBytes(const fs::path& file, const std::string& bytes, bool append = false) {
    std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void Must(const std::vector<std::string>& argv, const fs::path& home = {}) {
    const Ran ran = RunCommand(argv, home);
    if (ran.status != 0) throw std::runtime_error(argv[0] + " failed: " + ran.err);
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
}

// The 512-byte footer of a fixed VHD of that many bytes.
std::string VhdFooter(std::uint64_t diskBytes, std::uint32_t type = 2) {
    std::string footer(512, '\0');
    footer.replace(0, 8, "conectix");
    PutBigEndian(footer, 8, 2, 4);
    PutBigEndian(footer, 12, 0x00010000, 4);
    PutBigEndian(footer, 16, ~std::uint64_t{0}, 8);
    footer.replace(28, 4, "tv95");
    footer.replace(36, 4, "Wi2k");
    PutBigEndian(footer, 40, diskBytes, 8);
    PutBigEndian(footer, 48, diskBytes, 8);
    PutBigEndian(footer, 56, (diskBytes / kSector / (kHeads * kTrack)) << 16 | kHeads << 8 | kTrack, 4);
    PutBigEndian(footer, 60, type, 4);
    std::uint32_t sum = 0;
    for (char c : footer) sum += static_cast<unsigned char>(c);
    PutBigEndian(footer, 64, ~sum, 4);
    return footer;
}

}  // namespace

std::string KindName(ImageKind kind) {
    switch (kind) {
    case ImageKind::Floppy: return "Floppy";
    case ImageKind::Fat16Disk: return "Fat16Disk";
    case ImageKind::Fat32Disk: return "Fat32Disk";
    case ImageKind::FixedVhd: return "FixedVhd";
    }
    return "?";
}

Ran RunCommand(const std::vector<std::string>& argv, const fs::path& home) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    Ran ran;
    if (out == nullptr || err == nullptr) return ran;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(fileno(out), STDOUT_FILENO);
        ::dup2(fileno(err), STDERR_FILENO);
        if (!home.empty()) {
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("MTOOLSRC", (home / "mtoolsrc").c_str(), 1);
        }
        std::vector<char*> words;
        for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
        words.push_back(nullptr);
        ::execvp(words[0], words.data());
        // fsck.fat lives in /usr/sbin, which an ordinary user's PATH may lack.
        ::execv(("/usr/sbin/" + argv[0]).c_str(), words.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.out = ReadStream(out);
    ran.err = ReadStream(err);
    std::fclose(out);
    std::fclose(err);
    return ran;
}

DiskImage::DiskImage(ImageKind kind) : kind_(kind) {
    std::string pattern = (fs::temp_directory_path() / "tarvik-image-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    file_ = folder_ / (kind == ImageKind::FixedVhd ? "win95.vhd" : "win95.img");
    if (kind == ImageKind::Floppy) {
        volumeBytes_ = 1474560;
        WriteBytes(file_, "");
        fs::resize_file(file_, volumeBytes_);
        Must({"mformat", "-i", file_.string(), "-f", "1440", "-v", "WIN95", "::"}, folder_);
        return;
    }
    const std::uint64_t cylinders = kind == ImageKind::Fat32Disk ? 80 : 40;
    const std::uint64_t sectors = cylinders * kHeads * kTrack;
    WriteBytes(file_, "");
    fs::resize_file(file_, sectors * kSector);
    WriteBytes(folder_ / "mtoolsrc", "mtools_skip_check=1\ndrive p: file=\"" + file_.string() + "\" partition=1\n");
    Must({"mpartition", "-I", "p:"}, folder_);
    std::vector<std::string> partition{
        "mpartition",          "-c", "-a", "-t", std::to_string(cylinders), "-h", std::to_string(kHeads), "-s",
        std::to_string(kTrack)};
    if (kind == ImageKind::Fat32Disk) partition.insert(partition.end(), {"-T", "0x0C"});
    partition.push_back("p:");
    Must(partition, folder_);
    offset_ = kTrack * kSector;
    volumeBytes_ = (sectors - kTrack) * kSector;
    std::vector<std::string> format{"mformat",
                                    "-i",
                                    Image(),
                                    "-T",
                                    std::to_string(sectors - kTrack),
                                    "-h",
                                    std::to_string(kHeads),
                                    "-s",
                                    std::to_string(kTrack),
                                    "-H",
                                    std::to_string(kTrack),
                                    "-v",
                                    "WIN95"};
    if (kind == ImageKind::Fat32Disk) format.push_back("-F");
    format.push_back("::");
    Must(format, folder_);
    if (kind == ImageKind::FixedVhd) WriteBytes(file_, VhdFooter(sectors * kSector), true);
}

DiskImage::~DiskImage() {
    std::error_code error;
    fs::remove_all(folder_, error);
}

std::string DiskImage::Image() const {
    return offset_ == 0 ? file_.string() : file_.string() + "@@" + std::to_string(offset_);
}

void DiskImage::Put(const std::string& name, const std::string& bytes, win::BYTE attributes) const {
    const fs::path content = folder_ / "put.bin";
    WriteBytes(content, bytes);
    RunCommand({"mattrib", "-i", Image(), "-r", "-h", "-s", "::/" + name}, folder_);
    Must({"mcopy", "-D", "o", "-i", Image(), content.string(), "::/" + name}, folder_);
    const auto flag = [attributes](win::BYTE bit, char letter) {
        return std::string(1, (attributes & bit) != 0 ? '+' : '-') + letter;
    };
    Must({"mattrib", "-i", Image(), flag(win::ATTR_READONLY, 'r'), flag(win::ATTR_HIDDEN, 'h'),
          flag(win::ATTR_SYSTEM, 's'), flag(win::ATTR_ARCHIVE, 'a'), "::/" + name},
         folder_);
}

std::optional<std::string> DiskImage::Bytes(const std::string& name) const {
    Ran ran = RunCommand({"mtype", "-i", Image(), "::/" + name}, folder_);
    if (ran.status != 0) return std::nullopt;
    return std::move(ran.out);
}

std::optional<win::BYTE> DiskImage::Attributes(const std::string& name) const {
    const Ran ran = RunCommand({"mattrib", "-i", Image(), "::/" + name}, folder_);
    if (ran.status != 0 || ran.out.size() < 8) return std::nullopt;
    win::BYTE bits = 0;
    if (ran.out[2] == 'A') bits |= win::ATTR_ARCHIVE;
    if (ran.out[5] == 'S') bits |= win::ATTR_SYSTEM;
    if (ran.out[6] == 'H') bits |= win::ATTR_HIDDEN;
    if (ran.out[7] == 'R') bits |= win::ATTR_READONLY;
    return bits;
}

std::set<std::string> DiskImage::RootNames() const {
    const Ran ran = RunCommand({"mdir", "-i", Image(), "-a", "-b", "::/"}, folder_);
    std::set<std::string> names;
    std::istringstream lines(ran.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '/') line.pop_back();
        if (!line.empty()) names.insert(line.substr(line.rfind('/') + 1));
    }
    return names;
}

DiskImage::Check DiskImage::Fsck() const {
    const fs::path volume = folder_ / "volume.img";
    Must({"dd", "if=" + file_.string(), "of=" + volume.string(), "bs=512", "skip=" + std::to_string(offset_ / kSector),
          "count=" + std::to_string(volumeBytes_ / kSector), "status=none"});
    const Ran ran = RunCommand({"fsck.fat", "-n", volume.string()});
    std::error_code error;
    fs::remove(volume, error);
    const std::string said = ran.out + ran.err;
    return {ran.status == 0, said.find("lusters") != std::string::npos && ran.status != 0, said};
}

void DiskImage::BreakChain(const std::string& name) const {
    if (kind_ == ImageKind::Floppy || kind_ == ImageKind::Fat32Disk) throw std::logic_error("FAT16 images only");
    const Ran shown = RunCommand({"mshowfat", "-i", Image(), "::/" + name}, folder_);
    std::fstream image(file_, std::ios::in | std::ios::out | std::ios::binary);
    std::string boot(512, '\0');
    image.seekg(static_cast<std::streamoff>(offset_));
    image.read(boot.data(), 512);
    const auto le16 = [&boot](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(boot[at]) | static_cast<unsigned char>(boot[at + 1])
                                                                                << 8);
    };
    const std::uint64_t fatStart = offset_ + std::uint64_t{le16(14)} * le16(11);
    const std::uint64_t fatBytes = std::uint64_t{le16(22)} * le16(11);
    for (std::size_t open = shown.out.find('<'); open != std::string::npos; open = shown.out.find('<', open + 1)) {
        char* end = nullptr;
        const unsigned long first = std::strtoul(shown.out.c_str() + open + 1, &end, 10);
        const unsigned long last = *end == '-' ? std::strtoul(end + 1, &end, 10) : first;
        for (unsigned long cluster = first; cluster <= last; ++cluster)
            for (std::uint64_t fat = 0; fat < static_cast<unsigned char>(boot[16]); ++fat) {
                image.seekp(static_cast<std::streamoff>(fatStart + fat * fatBytes + cluster * 2));
                image.write("\0\0", 2);
            }
    }
    if (!image) throw std::runtime_error("cannot break the chain of " + name);
}

void DiskImage::Repair() const {
    const fs::path volume = folder_ / "volume.img";
    const std::string sectors = "count=" + std::to_string(volumeBytes_ / kSector);
    const std::string at = std::to_string(offset_ / kSector);
    Must({"dd", "if=" + file_.string(), "of=" + volume.string(), "bs=512", "skip=" + at, sectors, "status=none"});
    RunCommand({"fsck.fat", "-a", "-w", volume.string()});
    // fsck.fat -a keeps lost cluster chains as FSCKnnnn.REC in the root;
    // a repaired drive here is one whose lost clusters are free again.
    RunCommand({"mdel", "-i", volume.string(), "::FSCK*.REC"}, folder_);
    Must({"dd", "if=" + volume.string(), "of=" + file_.string(), "bs=512", "seek=" + at, sectors, "conv=notrunc",
          "status=none"});
    std::error_code error;
    fs::remove(volume, error);
}

void WriteForeignImage(const fs::path& file, const std::string& format) {
    std::string bytes(65536, '\0');
    if (format == "QCOW2") bytes.replace(0, 8, std::string("QFI\xfb\0\0\0\3", 8));
    if (format == "VHDX") bytes.replace(0, 8, "vhdxfile");
    if (format == "VMDK") bytes.replace(0, 4, "KDMV");
    if (format == "VDI") {
        bytes.replace(0, 40, "<<< Oracle VM VirtualBox Disk Image >>>\n");
        bytes.replace(0x40, 4, std::string("\x7f\x10\xda\xbe", 4));
    }
    if (format == "dynamic VHD" || format == "differencing VHD") {
        const std::string footer = VhdFooter(1 << 20, format == "dynamic VHD" ? 3 : 4);
        bytes.replace(0, 512, footer);
        bytes += footer;
    }
    WriteBytes(file, bytes);
}

bool WaitUntilImageFree(const std::filesystem::path& file, std::chrono::milliseconds limit, int openFlags) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(file.c_str(), openFlags | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        const bool free = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
        if (fd >= 0) ::close(fd);
        if (free) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool DiskImage::WaitUntilFree() const { return WaitUntilImageFree(file_, std::chrono::seconds(10), O_RDWR); }

}  // namespace testsupport
