/*
 * Reads, writes, lists and removes files in a folder that must belong to the user alone. Each
 * operation splits its name with Parts, walks down from the root one folder at a time through open
 * descriptors, and then acts on the last name relative to the folder reached. Links are refused
 * from the own folder downwards, and each folder is checked after it is opened, so the folder
 * checked is the one used. Failures are kept in lastError_ and lastErrorText_, which the members
 * share and the next failure overwrites.
 */
#include "platform/base/OwnFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/FileIo.h"

namespace platform {
namespace {

using fileio::Fd;
namespace fs = std::filesystem;

// O_NOFOLLOW makes the open fail when the last name is a link, and O_DIRECTORY when it is no
// folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The leading dot rules out "." and "..", so no name can climb out, and also the working names of
// Write. A NUL byte would cut the name short in the system calls.
bool PlainName(std::string_view part) { return !part.empty() && part.front() != '.' && part.find('\0') == part.npos; }

// "a/b/c" as its parts; none when a part is not a plain name.
std::optional<std::vector<std::string>> Parts(std::string_view name) {
    std::vector<std::string> parts;
    // The empty name stands for the own folder itself and gives no parts. MakeFolder and List
    // accept that; Read, Write and Remove need a last part and refuse it.
    if (name.empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == name.npos ? name.npos : slash - start);
        if (!PlainName(part)) return std::nullopt;
        parts.emplace_back(part);
        if (slash == name.npos) return parts;
        // After a trailing slash the next part is empty, so "a/" is refused, as are "/a" and
        // "a//b".
        start = slash + 1;
    }
}

std::string Octal(mode_t mode) {
    char text[8];
    // The mask drops the file type bits: a folder's mode 040775 is shown as "0775".
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// What the name is when opening it without following failed: a link is told
// as one, whatever errno the open chose.
int WhyNotOpened(int folder, const std::string& part, int error) {
    struct stat st {};
    // With O_DIRECTORY Linux reports a link as ENOTDIR, which a plain file gives too, so the entry
    // itself is looked at before it is called a link.
    if ((error == ELOOP || error == ENOTDIR || error == EMLINK) &&
        ::fstatat(folder, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return OwnFolder::kLink;
    return error;
}

}  // namespace

OwnFolder::OwnFolder(fs::path root, Faulted faulted) : root_(std::move(root)), faulted_(std::move(faulted)) {}

bool OwnFolder::Faults(FileOp op, std::string_view name, std::string_view what) const {
    if (!faulted_ || !faulted_(op, Describe(name))) return false;
    // Fail returns false, so this is true: the fault is recorded like a real EIO and the caller
    // stops.
    return !Fail(EIO, name, what);
}

FileError OwnFolder::LastFailure() const {
    if (lastError_ == kTooLarge) return FileError::TooLarge;
    if (lastError_ == kNotOwned || lastError_ == kOpenToOthers) return FileError::Other;
    return FileErrorOfErrno(lastError_);
}

std::string OwnFolder::Describe(std::string_view name) const {
    return name.empty() ? root_.string() : (root_ / std::string(name)).string();
}

bool OwnFolder::Fail(int error, std::string_view name, std::string_view what) const {
    // The recording members return false and are used as "return Fail(...), -1" or with nullopt,
    // where the comma drops the false and returns the second value.
    lastError_ = error;
    const std::string path = Describe(name);
    switch (error) {
    case kLink: lastErrorText_ = path + " is a symbolic link, which the program does not follow"; break;
    case kNotRegular: lastErrorText_ = path + " is not a regular file"; break;
    case kBadName: lastErrorText_ = path + " is not a name of the program's own folder"; break;
    default: lastErrorText_ = path + " could not be " + std::string(what) + ": " + std::strerror(error); break;
    }
    return false;
}

// The own folder and every folder below it must be the user's alone, so
// that nobody else can put a link or a file there.
bool OwnFolder::CheckFolder(int fd, std::string_view name) const {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Fail(errno, name, "examined");
    // Compared with the effective user, the one new files will belong to.
    if (st.st_uid != ::geteuid()) {
        // Set here rather than through Fail, which has no text for this code and would pass it to
        // strerror.
        lastError_ = kNotOwned;
        lastErrorText_ = Describe(name) + " belongs to another user (uid " + std::to_string(st.st_uid) +
                         "), so the program does not use it";
        return false;
    }
    // Mode 0775 is refused for its group write bit; 0755 passes, since others may read but not
    // write.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        lastError_ = kOpenToOthers;
        lastErrorText_ = Describe(name) + " may be written by other users (mode " + Octal(st.st_mode) +
                         "), so the program does not use it; \"chmod 700\" makes "
                         "it the owner's alone";
        return false;
    }
    return true;
}

int OwnFolder::OpenRoot(bool make) const {
    const fs::path parent = root_.parent_path();
    if (make) {
        std::error_code ignored;
        fs::create_directories(parent,
                               ignored);  // the user's data folder; the open below tells a failure
    }
    // The folders above the own folder are the user's choice and may be links.
    Fd up(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!up.ok()) return Fail(errno, "", "opened"), -1;
    const std::string name = root_.filename().string();
    // An entry that exists already is no error here; the open below finds out whether it is a
    // folder or a link.
    if (make && ::mkdirat(up.get(), name.c_str(), 0700) != 0 && errno != EEXIST) return Fail(errno, "", "made"), -1;
    const int fd = ::openat(up.get(), name.c_str(), kFolderFlags);
    if (fd < 0) return Fail(WhyNotOpened(up.get(), name, errno), "", "opened"), -1;
    if (!CheckFolder(fd, "")) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Returns a descriptor the caller must close, or -1 with the failure recorded. With make, each
// missing folder on the way is created for the user alone.
int OwnFolder::OpenFolder(const std::vector<std::string>& parts, bool make) const {
    int folder = OpenRoot(make);
    std::string name;
    for (const std::string& part : parts) {
        if (folder < 0) break;
        // Takes over the descriptor of the folder above and closes it at the end of the round, on
        // the error returns too; folder then holds the next one down.
        const Fd up(folder);
        // Grows with the walk, so a message names the folder that failed: for "a/b/c" it may be
        // "a/b".
        name += (name.empty() ? "" : "/") + part;
        if (make && ::mkdirat(up.get(), part.c_str(), 0700) != 0 && errno != EEXIST)
            return Fail(errno, name, "made"), -1;
        folder = ::openat(up.get(), part.c_str(), kFolderFlags);
        if (folder < 0) return Fail(WhyNotOpened(up.get(), part, errno), name, "opened"), -1;
        if (!CheckFolder(folder, name)) {
            ::close(folder);
            return -1;
        }
    }
    return folder;
}

bool OwnFolder::MakeFolder(std::string_view folder) const {
    const auto parts = Parts(folder);
    if (!parts) return Fail(kBadName, folder, "");
    Fd fd(OpenFolder(*parts, true));
    return fd.ok();
}

std::optional<std::string> OwnFolder::Read(std::string_view file) const {
    auto parts = Parts(file);
    if (!parts || parts->empty()) return Fail(kBadName, file, ""), std::nullopt;
    const std::string base = parts->back();
    parts->pop_back();
    // Reading makes no folders; a missing one is reported as a failure.
    Fd folder(OpenFolder(*parts, false));
    if (!folder.ok()) return std::nullopt;
    // O_NONBLOCK: a FIFO planted there must not hold the program up.
    if (Faults(FileOp::Open, file, "read")) return std::nullopt;
    Fd fd(::openat(folder.get(), base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.ok()) return Fail(WhyNotOpened(folder.get(), base, errno), file, "read"), std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Fail(errno, file, "read"), std::nullopt;
    // Asked of the open descriptor, so the answer holds for the very file that is read below.
    if (!S_ISREG(st.st_mode)) return Fail(kNotRegular, file, ""), std::nullopt;
    if (static_cast<std::uint64_t>(st.st_size) > kLargestFile) {
        lastError_ = kTooLarge;
        lastErrorText_ = Describe(file) + " is " + std::to_string(st.st_size) +
                         " bytes, more than the 16 MiB the program reads of such a file";
        return std::nullopt;
    }
    std::string bytes;
    if (Faults(FileOp::Read, file, "read")) return std::nullopt;
    if (!fileio::ReadWhole(fd.get(), bytes)) return Fail(errno, file, "read"), std::nullopt;
    // Checked again because the file may have grown since its size was taken.
    if (bytes.size() > kLargestFile) return Fail(EFBIG, file, "read"), std::nullopt;
    return bytes;
}

// Writes the bytes to a working file beside the target, flushes it and renames it over the target.
// A reader finds either the old content or the new, and a failure before the rename leaves the old
// file as it was.
bool OwnFolder::Write(std::string_view file, std::string_view bytes) const {
    auto parts = Parts(file);
    if (!parts || parts->empty()) return Fail(kBadName, file, "");
    const std::string base = parts->back();
    parts->pop_back();
    Fd folder(OpenFolder(*parts, true));
    if (!folder.ok()) return false;
    struct stat st {};
    if (::fstatat(folder.get(), base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // The rename would replace a link and not follow it; the link is refused all the same, so
        // that it is reported and left in place.
        if (S_ISLNK(st.st_mode)) return Fail(kLink, file, "");
        if (!S_ISREG(st.st_mode)) return Fail(kNotRegular, file, "");
    }
    // The working name starts with "." and so is never one of the names
    // callers use; a left-over one of a killed run is only a name.
    const std::string work = "." + base + ".new";
    // The left-over must go first, because O_EXCL below refuses a name that exists.
    if (::unlinkat(folder.get(), work.c_str(), 0) != 0 && errno != ENOENT) return Fail(errno, file, "written");
    if (Faults(FileOp::Create, file, "written")) return false;
    Fd fd(::openat(folder.get(), work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.ok()) return Fail(errno, file, "written");
    // Each step asks the test's hook before it is taken.
    const auto step = [&](FileOp op, const auto& act) {
        if (Faults(op, file, "written")) return false;
        return act() || Fail(errno, file, "written");
    };
    // The order matters: the bytes are flushed before the rename, so that the name does not come
    // to stand for a file whose content has not reached the disk. The first step that fails stops
    // the chain.
    const bool written =
        step(FileOp::Write, [&] { return fileio::WriteWhole(fd.get(), bytes); }) &&
        step(FileOp::Flush, [&] { return ::fsync(fd.get()) == 0; }) &&
        step(FileOp::Close, [&] { return fd.Close(); }) &&
        step(FileOp::Rename, [&] { return ::renameat(folder.get(), work.c_str(), folder.get(), base.c_str()) == 0; });
    if (!written) {
        const int why = lastError_;
        ::unlinkat(folder.get(), work.c_str(), 0);
        lastError_ = why;
        return false;
    }
    // Flushes the folder's entry for the rename. The new file already stands under its name here,
    // also when this step reports a failure.
    if (::fsync(folder.get()) != 0) return Fail(errno, file, "flushed to the disk");
    return true;
}

std::optional<std::vector<std::string>> OwnFolder::List(std::string_view folderName) const {
    const auto parts = Parts(folderName);
    if (!parts) return Fail(kBadName, folderName, ""), std::nullopt;
    Fd folder(OpenFolder(*parts, false));
    if (!folder.ok()) {
        // A folder that was never made is an empty one, not a failure.
        if (lastError_ == ENOENT) return std::vector<std::string>{};
        return std::nullopt;
    }
    // closedir closes the descriptor it was given, so the stream gets a copy and folder closes its
    // own.
    DIR* dir = ::fdopendir(::dup(folder.get()));
    if (dir == nullptr) return Fail(errno, folderName, "read"), std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        // Skips "." and ".." and the working files of Write.
        if (PlainName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // readdir gives no fixed order; sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool OwnFolder::Remove(std::string_view file) const {
    auto parts = Parts(file);
    if (!parts || parts->empty()) return Fail(kBadName, file, "");
    const std::string base = parts->back();
    parts->pop_back();
    Fd folder(OpenFolder(*parts, false));
    // A missing folder means the file is gone already, which counts as success, as a missing file
    // does below.
    if (!folder.ok()) return lastError_ == ENOENT;
    if (Faults(FileOp::Delete, file, "removed")) return false;
    // Without flags unlinkat removes the name only: a link goes and its target stays, and a folder
    // is refused.
    if (::unlinkat(folder.get(), base.c_str(), 0) != 0 && errno != ENOENT) return Fail(errno, file, "removed");
    if (::fsync(folder.get()) != 0) return Fail(errno, file, "removed");
    return true;
}

namespace ownfolder {

// One entry of the folder, never a path through it.
std::optional<std::string> Read(const fs::path& folder, const std::string& name) {
    if (folder.empty() || name.find('/') != std::string::npos) return std::nullopt;
    // The object lives for this one call, so its error text is lost with it and the caller learns
    // only that there is no content.
    return OwnFolder(folder).Read(name);
}

bool Write(const fs::path& folder, const std::string& name, std::string_view bytes) {
    if (folder.empty() || name.find('/') != std::string::npos) return false;
    // The folder is made when it is missing, and it must pass the same owner and mode checks as
    // any own folder.
    return OwnFolder(folder).Write(name, bytes);
}

void Remove(const fs::path& folder, const std::string& name) {
    if (folder.empty() || name.find('/') != std::string::npos) return;
    (void)OwnFolder(folder).Remove(name);
}

}  // namespace ownfolder

}  // namespace platform
