/*
 * Records the last failure of a file operation and gives it back as a code, a kind and a text. The
 * recording members return false, so a caller can fail and report in one return statement. The
 * layer's own codes are negative and errno values positive, so one field holds both; whoever
 * records a code with its own text must store that text at the same time, as FailedWith does.
 */
#include "platform/base/FileLayer.h"

#include <cerrno>
#include <cstring>

namespace platform {

bool FileErrors::Faulted(FileOp op, std::string_view dosPath) const {
    if (!fault_ || !fault_(op, dosPath)) return false;
    // A fault made on purpose looks like an I/O error and also names its step.
    lastError_ = EIO;
    lastStep_ = op;
    return true;
}

bool FileErrors::Failed(int error) const {
    // An explicit code wins over errno, and EIO stands in when both are 0, so a failure is never
    // recorded as "No error".
    lastError_ = error != 0 ? error : (errno != 0 ? errno : EIO);
    lastStep_.reset();
    return false;
}

bool FileErrors::FailedAt(FileOp step) const {
    // Failed clears the step, so the step is set after it.
    Failed();
    lastStep_ = step;
    return false;
}

bool FileErrors::FailedBecause(std::string why) const { return FailedWith(kImageProblem, std::move(why)); }

bool FileErrors::FailedWith(int code, std::string why) const {
    lastError_ = code;
    lastStep_.reset();
    lastErrorText_ = std::move(why);
    return false;
}

bool FileErrors::FailedInUse(std::string why) const {
    lastError_ = kInUse;
    lastErrorText_ = std::move(why);
    return false;
}

std::string FileErrors::TooLargeText(std::uintmax_t size) {
    return "File too large: " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxReadSize >> 20) +
           " MiB the program reads of a file";
}

std::string FileErrors::LastErrorText() const {
    if (lastError_ == kNotRegularFile) return "Not a regular file";
    if (lastError_ == kChangedMeanwhile) return "Another program changed the drive's files during the write";
    if (lastError_ == kImageProblem || lastError_ == kInUse || lastError_ == kTooLarge) return lastErrorText_;
    if (lastError_ == 0) return "No error";
    return std::strerror(lastError_);
}

FileError FileErrorOfErrno(int error) {
    switch (error) {
    case 0: return FileError::None;
    case ENOENT: return FileError::NotFound;
    case EACCES: return FileError::Denied;
    case EPERM: return FileError::NotPermitted;
    default: return FileError::Other;
    }
}

FileError FileErrors::LastFailure() const {
    switch (lastError_) {
    case kInUse: return FileError::InUse;
    case kImageProblem: return FileError::ImageProblem;
    case kNotRegularFile: return FileError::NotRegularFile;
    case kTooLarge: return FileError::TooLarge;
    case kChangedMeanwhile: return FileError::ChangedMeanwhile;
    default: return FileErrorOfErrno(lastError_);
    }
}

}  // namespace platform
