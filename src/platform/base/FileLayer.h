#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/WinTypes.h"

namespace platform {

// What can fail in the file layer; a test can make any of them fail on
// purpose through the fault hook.
enum class FileOp { Open, Read, Create, Write, Flush, Close, Rename, Delete, Copy, Link, GetAttributes, SetAttributes };

// The last failure of the file layer sorted for the code above it, which
// acts on the kind and shows LastErrorText: no name there (NotFound), no
// access (Denied, as a read-only file refuses a deletion), an operation the
// file system does not permit (NotPermitted), a drive in use by another
// program, a disk image that cannot be used, a name that is no regular file,
// a file too large to read, another program changing the drive's files
// during a replacement, any other reason.
enum class FileError {
    None,
    NotFound,
    Denied,
    NotPermitted,
    InUse,
    ImageProblem,
    NotRegularFile,
    TooLarge,
    ChangedMeanwhile,
    Other
};
// The kind of an errno value, for the file layer's own classifications.
FileError FileErrorOfErrno(int error);

// Whether a replace may go over a read-only file.
enum class ReadOnlyTarget { Refuse, Replace };

// One file of a batch of new files.
struct NewFile {
    std::string dosPath;
    std::string_view content;
    std::optional<win::BYTE> attributes = std::nullopt;
};

// The file layer's error state and fault hook, shared by every kind of
// drive: the folder drive's operations and the image drive's report through
// one object, so a failure reads the same on both.
class FileErrors {
public:
    // The errno of the last member that failed (EIO for a fault made on
    // purpose, kNotRegularFile for a FIFO, device or socket), and its text.
    static constexpr int kNotRegularFile = -1;
    // A disk image that cannot be used or written, or a failed mtools
    // command; LastErrorText says which.
    static constexpr int kImageProblem = -2;
    // The drive is in use by another program (an image locked by a running
    // virtual machine, another writer holding the drive): trying later may
    // work. LastErrorText says which.
    static constexpr int kInUse = -3;
    // A file larger than kMaxReadSize, which is never read whole; the text
    // gives its size.
    static constexpr int kTooLarge = -4;
    // A replace whose name, at the rename, held another file than the one
    // this program made there: another program changed the drive's files
    // meanwhile.
    static constexpr int kChangedMeanwhile = -5;
    static constexpr std::uintmax_t kMaxReadSize = 16u << 20;
    // The text of kTooLarge for a file of that size.
    static std::string TooLargeText(std::uintmax_t size);
    [[nodiscard]] int LastError() const { return lastError_; }
    [[nodiscard]] FileError LastFailure() const;
    // The step that failed last where a member does several (CreateNew's
    // attribute step); none where the member is its own step.
    [[nodiscard]] std::optional<FileOp> LastFailedStep() const { return lastStep_; }
    [[nodiscard]] std::string LastErrorText() const;

    // Makes the op fail on purpose when the hook returns true.
    using FaultHook = std::function<bool(FileOp op, std::string_view dosPath)>;
    void SetFaultHook(FaultHook hook) { fault_ = std::move(hook); }

    // For the layer's own use (INI write): true when the hook fails the op,
    // which is then the last error.
    bool Faulted(FileOp op, std::string_view dosPath) const;
    // For the layer's own use: records errno (or the code) and returns false.
    bool Failed(int error = 0) const;
    // For the layer's own use: records a kImageProblem with its text.
    bool FailedBecause(std::string why) const;
    // For the layer's own use: records a kInUse with its text.
    bool FailedInUse(std::string why) const;
    // For the layer's own use: Failed, at that step.
    bool FailedAt(FileOp step) const;
    // For the layer's own use: records one of the layer's own codes with its text.
    bool FailedWith(int code, std::string why) const;

protected:
    mutable int lastError_ = 0;
    mutable std::optional<FileOp> lastStep_;
    mutable std::string lastErrorText_;

private:
    FaultHook fault_;
};

}  // namespace platform
