#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/FileLayer.h"

namespace platform {

// The program's own folder ($XDG_DATA_HOME/tarvik95) and what lies in it,
// reached without ever following a link: every folder is opened from its
// parent's descriptor with O_NOFOLLOW, every file with O_NOFOLLOW, so a link
// planted there is refused, for reading and for writing. Folders are made
// with mode 0700; one that is not the user's, or that others may write, is
// refused. A file is written beside itself, flushed, renamed into place and
// the folder flushed, so it is always either the old file or the new one.
//
// Names are relative to the own folder, parts separated by "/", each part a
// plain name of the program's making (not empty, ".", ".." or starting with
// "."). A member that fails leaves the errno (or one of the codes below) in
// LastError and a sentence naming the file and the reason in
// LastErrorText, as DosFiles does.
class OwnFolder {
public:
    // `faulted` makes a step fail on purpose for a test (EIO), given the op
    // and the Linux path; the platform passes on the file layer's hook.
    using Faulted = std::function<bool(FileOp op, std::string_view path)>;
    explicit OwnFolder(std::filesystem::path root, Faulted faulted = {});

    // Larger than any MSDOS.SYS could be: such a file is refused, with its
    // size, before it is read.
    static constexpr std::uint64_t kLargestFile = 16u << 20;

    static constexpr int kNotOwned = -20;      // a folder of another user
    static constexpr int kOpenToOthers = -21;  // a folder others may write
    static constexpr int kTooLarge = -22;
    static constexpr int kLink = -23;        // a symbolic link where a file or folder should be
    static constexpr int kNotRegular = -24;  // a folder, FIFO or device where a file should be
    static constexpr int kBadName = -25;

    // The Linux path of a name, for messages.
    std::string Describe(std::string_view name) const;

    // Makes the folder, and those on its way, where missing; "" is the own
    // folder itself.
    [[nodiscard]] bool MakeFolder(std::string_view folder) const;
    // The file's bytes; none when it is missing (LastError ENOENT) or
    // refused.
    [[nodiscard]] std::optional<std::string> Read(std::string_view file) const;
    // Replaces (or makes) the file with the bytes; the folders on its way are
    // made where missing.
    [[nodiscard]] bool Write(std::string_view file, std::string_view bytes) const;
    // The names in a folder, sorted, without the program's working files; a
    // missing folder holds none.
    [[nodiscard]] std::optional<std::vector<std::string>> List(std::string_view folder) const;
    // Removes the name (a link there is removed as a name); a missing one is
    // no failure.
    [[nodiscard]] bool Remove(std::string_view file) const;

    [[nodiscard]] int LastError() const { return lastError_; }
    [[nodiscard]] FileError LastFailure() const;
    [[nodiscard]] const std::string& LastErrorText() const { return lastErrorText_; }

private:
    bool Fail(int error, std::string_view name, std::string_view what) const;
    // True, with EIO as the last error, when the test's hook fails the step.
    bool Faults(FileOp op, std::string_view name, std::string_view what) const;
    // The descriptor of a folder, made on the way when `make`; -1 on failure.
    int OpenFolder(const std::vector<std::string>& parts, bool make) const;
    int OpenRoot(bool make) const;
    bool CheckFolder(int fd, std::string_view name) const;

    std::filesystem::path root_;
    Faulted faulted_;
    mutable int lastError_ = 0;
    mutable std::string lastErrorText_;
};

// Small files directly in a folder of the program's own (the registry's
// marks): the same rules as OwnFolder, which they go through. Read gives
// nothing when the file is missing or refused; Write makes the folder when
// missing and says whether the file now holds `bytes`.
namespace ownfolder {

[[nodiscard]] std::optional<std::string> Read(const std::filesystem::path& folder, const std::string& name);
[[nodiscard]] bool Write(const std::filesystem::path& folder, const std::string& name, std::string_view bytes);
void Remove(const std::filesystem::path& folder, const std::string& name);

}  // namespace ownfolder

}  // namespace platform
