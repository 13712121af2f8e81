/*
 * Wraps the POSIX calls for reading, writing, flushing and creating files, so that callers see
 * whole results instead of partial ones. Reads and writes are repeated until done and taken up
 * again after a signal; on failure errno is left for the caller to report.
 */
#include "platform/base/FileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace platform::fileio {

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

bool Fd::Close() {
    if (fd_ < 0) return false;
    const int result = ::close(fd_);
    // Cleared even when close failed, so the destructor does not close the same number again.
    fd_ = -1;
    return result == 0;
}

void Fd::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

// Reads straight into the string: sized from what the caller expects (one
// byte more, so the end shows in the first pass), doubled when the file grew.
bool ReadWhole(int fd, std::string& out, std::size_t expected, std::size_t limit) {
    // Bytes already in out stay in front and count towards the limit. With expected 0 the first
    // pass has room for 4096 bytes.
    std::size_t filled = out.size();
    out.resize(filled + std::max<std::size_t>(expected + 1, 4096));
    for (;;) {
        if (filled >= limit) {
            out.resize(filled);
            return true;
        }
        if (filled == out.size()) out.resize(out.size() * 2);
        const std::size_t room = std::min(out.size() - filled, limit - filled);
        const ssize_t got = ::read(fd, out.data() + filled, room);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Cuts off the unused room; after a read error out still holds what came before it.
            out.resize(filled);
            return got == 0;
        }
        filled += static_cast<std::size_t>(got);
    }
}

bool WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        // write may take only part of the bytes, so the rest goes into the next round.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.ok()) return false;
    // Some file systems cannot flush a folder; the rename has happened anyway.
    return ::fsync(fd.get()) == 0 || errno == EINVAL || errno == EROFS;
}

std::optional<std::filesystem::path> CreateTemporary(const std::filesystem::path& folder, Fd& fd) {
    static unsigned counter = 0;
    const auto seed = static_cast<unsigned>(::getpid()) * 2654435761u ^
                      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        // The factor is odd, so the low 20 bits differ at each attempt of a call. "~TV" and five
        // digits fill the eight characters before the dot.
        std::snprintf(name, sizeof name, "~TV%05X.TMP", (seed + ++counter * 7919u) & 0xFFFFFu);
        const std::filesystem::path path = folder / name;
        const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made >= 0) {
            fd.Reset(made);
            return path;
        }
        // Only a taken name is worth another attempt; a missing or read-only folder would fail
        // each time.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform::fileio
