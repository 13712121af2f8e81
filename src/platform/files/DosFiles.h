#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/DriveMap.h"
#include "platform/base/FileLayer.h"
#include "platform/base/WinTypes.h"

namespace platform {

namespace dospath {
class Found;
}
namespace fileio {
class Fd;
}
class ImageDrive;

// Files on DOS paths ("C:\MSDOS.SYS"), resolved through the drive map:
// names inside a drive's folder match without regard to case, new files are
// made in upper case, and no path leaves its drive's folder (no ".." above
// the root, no symbolic link followed out of it).
//
// Attributes: on a FAT mount, the FAT attribute byte through the FAT ioctls;
// elsewhere read-only is the absence of write permission bits, and the byte
// is kept in the extended attribute user.DOSATTRIB as "0x" and hex.
// The read-only rule of Windows holds also for root: such a file cannot be
// opened for writing or deleted, but it can be renamed.
//
// Text lines: a line ends at CR LF, a lone CR or a lone LF; the last line
// needs no line end; every line written ends with CR LF. The bytes of a line
// are kept exactly (Windows-1252).
//
// Deleting, renaming and replacing act on the name itself: a symbolic link
// there is the link, never the file it points to. Reading opens only a
// regular file and never waits (a FIFO or a device is refused).
//
// A drive that is a disk image file is reached through mtools (ImageDrive)
// with the same rules; its attributes are the FAT attribute byte.
//
// DOS paths here are UTF-8, as Linux names are; the A functions of Platform
// take ANSI paths and convert them. Resolve, Exists and Describe only look
// and never ask the fault hook; every other member asks it at each of its
// steps. A member that fails leaves the reason in LastError, as Windows
// does.
class DosFiles : public FileErrors {
public:
    explicit DosFiles(const DriveMap& drives);
    ~DosFiles();

    // While a Hold lives, each drive's folder is found once and each folder
    // it looks into is read once; the members' own creates, renames and
    // deletions keep what was found true, and ReplaceFile knows the files
    // CreateNew made. For the few steps of one write,
    // during which nothing else renames the files it works on.
    class Hold {
    public:
        explicit Hold(const DosFiles& files);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        const DosFiles& files_;
    };

    // While a WriteLock lives, no other program that takes one writes to the
    // drive: an exclusive flock on the drive folder's own descriptor (an
    // image drive has its image locked while it is open). A writer already
    // there is waited for up to kLockWaitMilliseconds; then Taken() is false
    // and the last error is EWOULDBLOCK, or why the folder could not be
    // opened. Taken again through the same object, the lock is counted, not
    // waited for.
    static constexpr int kLockWaitMilliseconds = 1500;
    class WriteLock {
    public:
        // Wait::No only tries: for a step that is not needed while another
        // program writes.
        enum class Wait { Briefly, No };
        WriteLock(const DosFiles& files, char drive, Wait wait = Wait::Briefly);
        ~WriteLock();
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;
        bool Taken() const { return taken_; }

    private:
        const DosFiles& files_;
        char drive_;
        bool taken_ = false;
    };

    // The Linux path a DOS path stands for; none when its drive is unmapped,
    // the path would leave the drive's folder, or a folder on the way is
    // missing. A missing last part resolves to the name in upper case.
    [[nodiscard]] std::optional<std::filesystem::path> Resolve(std::string_view dosPath) const;

    // "C:\MSDOS.SYS (/mnt/win95/MSDOS.SYS)": the DOS path and, in brackets,
    // the Linux path it stands for, for messages.
    std::string Describe(std::string_view dosPath) const;

    // The error codes, LastError and LastErrorText are FileErrors'; so is
    // kMaxReadSize, past which a file is never read whole (kTooLarge).

    // With includeHiddenSystem false, a hidden or system file is not seen.
    [[nodiscard]] bool Exists(std::string_view dosPath, bool includeHiddenSystem = true) const;

    [[nodiscard]] std::optional<win::BYTE> GetAttributes(std::string_view dosPath) const;
    [[nodiscard]] bool SetAttributes(std::string_view dosPath, win::BYTE attributes);

    [[nodiscard]] bool Rename(std::string_view from, std::string_view to);  // fails when `to` exists
    // Renames `from` over `to` in one step, so that `to` is at every moment
    // either the old file or the new one, then flushes the folder so the new
    // name is on disk. A read-only `to` refuses, as a deletion would, unless
    // the caller means to replace it as it is. `renamed`, when given, tells
    // whether the rename itself was done (so only the flush failed, or `to`
    // took another program's file). When `from` is not the file CreateNew
    // made there, or `to` does not hold it right after the rename, the
    // replace fails with kChangedMeanwhile; a link that took the name of
    // `to` is removed as a name, a file there is left as found.
    using ReadOnlyTarget = platform::ReadOnlyTarget;
    [[nodiscard]] bool ReplaceFile(std::string_view from, std::string_view to,
                                   ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse, bool* renamed = nullptr);
    // A read-only file or a folder refuses. A name that is not a regular
    // file (a link, a FIFO) is removed as a name.
    [[nodiscard]] bool Delete(std::string_view dosPath);
    // Copies the bytes; replaces `to` unless it is read-only. The copy gets
    // no attributes.
    [[nodiscard]] bool Copy(std::string_view from, std::string_view to);
    // A second name for the same file where the file system allows it.
    [[nodiscard]] bool HardLink(std::string_view from, std::string_view to);

    [[nodiscard]] std::optional<std::vector<std::string>> ReadLines(std::string_view dosPath) const;
    [[nodiscard]] std::optional<std::string> ReadAll(std::string_view dosPath) const;
    // Creates or replaces the file with the lines, each ended by CR LF.
    [[nodiscard]] bool WriteLines(std::string_view dosPath, const std::vector<std::string>& lines);
    // Replaces the file's whole content atomically: a temporary file in the
    // same folder, flushed to disk, renamed over the old one. The old file's
    // read-only attribute refuses the write as any write is refused.
    [[nodiscard]] bool WriteAllAtomically(std::string_view dosPath, std::string_view content);
    // Creates or replaces the file with the bytes and flushes them to disk.
    [[nodiscard]] bool WriteAll(std::string_view dosPath, std::string_view content);
    // Creates a file that must not exist yet (not even as a link), with the
    // bytes, flushed to disk. With attributes, the file gets them after its
    // bytes are flushed, through the file it made (never through its name),
    // and they are flushed too: a file that carries them is complete.
    [[nodiscard]] bool CreateNew(std::string_view dosPath, std::string_view content,
                                 std::optional<win::BYTE> attributes = std::nullopt);
    // Several new files as CreateNew makes each, in one step where the drive
    // allows it (one copy into a disk image). The index of the file that
    // failed, with none of the files left behind; files.size() when all are
    // made.
    using NewFile = platform::NewFile;
    [[nodiscard]] std::size_t CreateNewFiles(const std::vector<NewFile>& files);

private:
    // With followLast false, the name itself: a last part that is a link is
    // not followed.
    std::optional<std::filesystem::path> ResolveIn(std::string_view dosPath, bool followLast) const;
    std::optional<std::filesystem::path> ResolveName(std::string_view dosPath) const;
    std::optional<std::filesystem::path> ResolveOrFail(std::string_view dosPath, bool followLast = true) const;

    // For the layer's own use: what a Hold has found, told of a name made,
    // removed or renamed.
    void Made(const std::filesystem::path& path) const;
    void Removed(const std::filesystem::path& path) const;
    void Renamed(const std::filesystem::path& from, const std::filesystem::path& to) const;
    // The image drive a path is on, opened on first use and kept (with its
    // lock) while this object lives; null for a folder drive.
    ImageDrive* ImageOf(std::string_view dosPath) const;
    // Takes over what the start's check of each image drive opened, and lets
    // go of the checks of drives not mapped here.
    void AdoptCheckedImages();
    // WriteAll that gives the file the attributes through the file itself.
    bool WriteAll(std::string_view dosPath, std::string_view content, std::optional<win::BYTE> attributes);
    // Copy where either side is on a disk image: read, write, no attributes.
    bool CopyWithImage(std::string_view from, std::string_view to);

    const DriveMap& drives_;
    mutable std::unique_ptr<dospath::Found> found_;  // while held
    mutable int holds_ = 0;
    mutable std::map<char, std::unique_ptr<ImageDrive>> images_;
    struct HeldLock {
        int fd = -1;
        int count = 0;
    };
    mutable std::map<char, HeldLock> locks_;
    // The files CreateNew made on folder drives while a Hold lives, by the
    // file itself (device and inode from the descriptor), while they keep
    // their name. A descriptor is kept open, so that the inode number cannot
    // be given to another file meanwhile.
    struct FileId {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FileId&) const = default;
    };
    struct MadeFile {
        FileId id;
        std::shared_ptr<fileio::Fd> kept;
    };
    mutable std::map<std::filesystem::path, MadeFile> madeFiles_;
};

}  // namespace platform
