// Opening and locking a drive's image file, and the check at start.
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/images/ImageDrive.h"
#include "platform/images/QemuExport.h"

namespace platform {
namespace {

std::string LockProblem(int error) {
    if (error == EAGAIN || error == EACCES)
        return "The disk image is in use by another program, perhaps a running virtual machine; shut it down first";
    return std::string("The disk image could not be locked: ") + std::strerror(error);
}

// Someone who took every write permission bit away from an image, or keeps
// it on a read-only mount, means it to stay as it is; root too.
bool MeantReadOnly(const std::filesystem::path& file) {
    struct stat info {};
    struct statvfs mount {};
    if (::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::statvfs(file.c_str(), &mount) == 0 && (mount.f_flag & ST_RDONLY) != 0;
}

// Far above the descriptor the children get it as, so that giving it to
// them never lands on itself.
int OpenHigh(const std::filesystem::path& file, bool& readOnly) {
    const int flags = O_NOCTTY | O_CLOEXEC;
    int fd = readOnly ? -1 : ::open(file.c_str(), O_RDWR | flags);
    if (fd < 0 && (readOnly || errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = ::open(file.c_str(), O_RDONLY | flags);
        readOnly = true;
    }
    if (fd < 0) return -1;
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return high;
}

std::string FirstSector(int fd) {
    std::string head(512, '\0');
    const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return head;
}

}  // namespace

OpenImage::OpenImage(const DriveMap::Drive& drive) {
    readOnly_ = MeantReadOnly(drive.root);
    fd_.Reset(OpenHigh(drive.root, readOnly_));
    if (!fd_.ok()) {
        problem_ = std::string("The disk image could not be opened: ") + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        problem_ = "The disk image is not a regular file";
        return;
    }
    if (const auto format = qemu::Recognise(FirstSector(fd_.get()))) {
        OpenThroughQemu(drive, *format);
    } else {
        struct flock lock {};
        lock.l_type = readOnly_ ? F_RDLCK : F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd_.get(), F_OFD_SETLK, &lock) != 0) {
            inUse_ = errno == EAGAIN || errno == EACCES;
            problem_ = LockProblem(errno);
            return;
        }
    }
    if (!problem_.empty()) return;
    const diskimage::Found found = diskimage::Locate(fd_.get(), drive.partition);
    if (const auto* refusal = std::get_if<diskimage::Refusal>(&found)) problem_ = "The file " + refusal->why;
    else volume_ = std::get<diskimage::Volume>(found);
}

// QEMU's locks on the image stand for ours; the raw file it shows is what
// everything below works on.
void OpenImage::OpenThroughQemu(const DriveMap::Drive& drive, const qemu::Format& format) {
    fd_.Reset(-1);
    if (!format.refusal.empty()) {
        problem_ = "The file " + format.refusal;
        return;
    }
    readOnly_ = readOnly_ || format.readOnly;
    std::string why;
    export_ = qemu::Export::Open(drive.root, format, readOnly_, why);
    if (!export_) {
        inUse_ = why == qemu::kImageInUse;
        problem_ = why;
        if (why.starts_with("FUSE") || why.starts_with("Opening"))
            problem_ += "; or " + qemu::RawCopyRecipe(drive.root, format);
        return;
    }
    fd_.Reset(OpenHigh(export_->File(), readOnly_));
    if (!fd_.ok())
        problem_ =
            std::string("The disk image shown by qemu-storage-daemon could not be opened: ") + std::strerror(errno);
}

namespace {

// The checks kept for the drives that follow. What a forked child that
// exits finds here belongs to its parent and is left alone.
struct Kept {
    pid_t owner = ::getpid();
    std::vector<std::unique_ptr<CheckedImage>> checks;
    ~Kept();
};

Kept* keptChecks = nullptr;

Kept::~Kept() {
    keptChecks = nullptr;
    if (::getpid() == owner) return;
    for (auto& check : checks) (void)check.release();
}

// Made at the first check kept, after what that check started (QEMU's
// exports), so that at the end it goes before them.
Kept& KeptChecks() {
    static Kept kept;
    keptChecks = &kept;
    return kept;
}

bool SameDrive(const DriveMap::Drive& a, const DriveMap::Drive& b) {
    return a.root == b.root && a.partition == b.partition && a.image == b.image;
}

}  // namespace

std::optional<std::string> CheckDiskImage(const DriveMap::Drive& drive) {
    // An earlier check of the file holds its lock; this one takes its place.
    if (keptChecks != nullptr)
        std::erase_if(keptChecks->checks, [&drive](const auto& kept) { return kept->drive.root == drive.root; });
    auto checked = std::make_unique<CheckedImage>();
    checked->drive = drive;
    checked->image = std::make_unique<OpenImage>(drive);
    const OpenImage& image = *checked->image;
    if (!image.Problem().empty()) {
        std::string why = image.Problem();
        // "The disk image ..." reads on after the option; "FUSE" stays as it is.
        if (why.size() > 1 && std::islower(static_cast<unsigned char>(why[1])))
            why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
        return why;
    }
    checked->session = std::make_unique<mtools::Session>(image.Fd(), image.Volume().offset);
    if (!checked->session->Problem().empty()) return checked->session->Problem();
    bool empty = false;
    mtools::Result listed = ListFolder(*checked->session, {}, empty);
    if (listed.spawnError == ENOENT)
        return "a disk image needs mtools (the Debian package mtools), which is not installed";
    if (!listed.Ok() && !empty) return "mtools cannot read the FAT file system in the image: " + listed.Said();
    if (::fstat(image.Fd(), &checked->stamp) != 0) return std::nullopt;
    checked->listing = std::move(listed.out);
    KeptChecks().checks.push_back(std::move(checked));
    return std::nullopt;
}

std::unique_ptr<CheckedImage> TakeCheckedImage(const DriveMap::Drive& drive) {
    if (keptChecks == nullptr) return nullptr;
    auto& checks = keptChecks->checks;
    for (auto it = checks.begin(); it != checks.end(); ++it) {
        if (!SameDrive((*it)->drive, drive)) continue;
        auto taken = std::move(*it);
        checks.erase(it);
        return taken;
    }
    return nullptr;
}

void DropCheckedImages() {
    if (keptChecks != nullptr) keptChecks->checks.clear();
}

std::optional<diskimage::Volume> PeekVolume(const DriveMap::Drive& drive) {
    const fileio::Fd fd(::open(drive.root.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.ok()) return std::nullopt;
    const diskimage::Found found = diskimage::Locate(fd.get(), drive.partition);
    if (const auto* volume = std::get_if<diskimage::Volume>(&found)) return *volume;
    return std::nullopt;
}

}  // namespace platform
