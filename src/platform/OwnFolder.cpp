#include "platform/OwnFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileIo.h"

namespace platform::ownfolder {
namespace {

namespace fs = std::filesystem;
using fileio::Fd;

// A name is one entry of the folder, never a path through it.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// A descriptor of the folder, or -1.
int OpenFolder(const fs::path& folder, bool make) {
    if (folder.empty()) return -1;
    if (make) {
        std::error_code ignored;
        if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ignored);
        ::mkdir(folder.c_str(), 0700);
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat facts {};
    const bool ours = ::fstat(fd, &facts) == 0 && facts.st_uid == ::geteuid();
    if (ours && ((facts.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0)) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

std::optional<std::string> Read(const fs::path& folder, const std::string& name) {
    if (!PlainName(name)) return std::nullopt;
    const Fd dir(OpenFolder(folder, false));
    if (!dir.ok()) return std::nullopt;
    const Fd fd(::openat(dir.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat facts {};
    if (!fd.ok() || ::fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
    std::string bytes;
    if (!fileio::ReadWhole(fd.get(), bytes, static_cast<std::size_t>(facts.st_size))) return std::nullopt;
    return bytes;
}

bool Write(const fs::path& folder, const std::string& name, std::string_view bytes) {
    if (!PlainName(name)) return false;
    const Fd dir(OpenFolder(folder, true));
    if (!dir.ok()) return false;
    const std::string beside = "." + name + "." + std::to_string(::getpid()) + ".new";
    ::unlinkat(dir.get(), beside.c_str(), 0);
    Fd fd(::openat(dir.get(), beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.ok()) return false;
    const bool written = fileio::WriteWhole(fd.get(), bytes) && fd.Close();
    if (written && ::renameat(dir.get(), beside.c_str(), dir.get(), name.c_str()) == 0) return true;
    ::unlinkat(dir.get(), beside.c_str(), 0);
    return false;
}

void Remove(const fs::path& folder, const std::string& name) {
    if (!PlainName(name)) return;
    const Fd dir(OpenFolder(folder, false));
    if (dir.ok()) ::unlinkat(dir.get(), name.c_str(), 0);
}

}  // namespace platform::ownfolder
