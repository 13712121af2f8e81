#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Thin, error-checked wrappers of the system calls the file layer needs.
namespace platform::fileio {

// Closes the descriptor when it goes out of scope unless released.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd();
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and reports whether that worked.
    bool Close();
    void Reset(int fd);

private:
    int fd_;
};

// Appends the rest of the file, or of it until `out` holds `limit` bytes;
// `expected` is the size it likely has.
bool ReadWhole(int fd, std::string& out, std::size_t expected = 0, std::size_t limit = std::string::npos);
bool WriteWhole(int fd, std::string_view bytes);
// Flushes a folder's entries, so that a rename in it reaches the disk.
bool SyncFolder(const std::filesystem::path& folder);
// A new, empty file in `folder` with a unique name that fits 8.3 and that
// the permission bits of a new file (0666 less the umask).
std::optional<std::filesystem::path> CreateTemporary(const std::filesystem::path& folder, Fd& fd);

}  // namespace platform::fileio
