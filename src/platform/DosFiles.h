#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DriveMap.h"
#include "platform/WinTypes.h"

namespace platform {

// What can fail in the file layer; a test can make any of them fail on
// purpose through the fault hook.
enum class FileOp { Open, Read, Create, Write, Flush, Close, Rename, Delete, Copy, Link, GetAttributes, SetAttributes };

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
// DOS paths here are UTF-8, as Linux names are; the A functions of Platform
// take ANSI paths and convert them. Resolve and Exists only look and never
// ask the fault hook; every other member asks it at each of its steps.
class DosFiles {
public:
    explicit DosFiles(const DriveMap& drives);

    // The Linux path a DOS path stands for; none when its drive is unmapped,
    // the path would leave the drive's folder, or a folder on the way is
    // missing. A missing last part resolves to the name in upper case.
    std::optional<std::filesystem::path> Resolve(std::string_view dosPath) const;

    // With includeHiddenSystem false, a hidden or system file is not seen.
    bool Exists(std::string_view dosPath, bool includeHiddenSystem = true) const;

    std::optional<win::BYTE> GetAttributes(std::string_view dosPath) const;
    bool SetAttributes(std::string_view dosPath, win::BYTE attributes);

    bool Rename(std::string_view from, std::string_view to);  // fails when `to` exists
    // Renames `from` over `to` in one step, so that `to` is at every moment
    // either the old file or the new one, then flushes the folder so the new
    // name is on disk. A read-only `to` refuses, as a deletion would.
    bool ReplaceFile(std::string_view from, std::string_view to);
    bool Delete(std::string_view dosPath);
    // Copies the bytes; replaces `to` unless it is read-only. The copy gets
    // no attributes.
    bool Copy(std::string_view from, std::string_view to);
    // A second name for the same file where the file system allows it.
    bool HardLink(std::string_view from, std::string_view to);

    std::optional<std::vector<std::string>> ReadLines(std::string_view dosPath) const;
    std::optional<std::string> ReadAll(std::string_view dosPath) const;
    // Creates or replaces the file with the lines, each ended by CR LF.
    bool WriteLines(std::string_view dosPath, const std::vector<std::string>& lines);
    // Replaces the file's whole content atomically: a temporary file in the
    // same folder, flushed to disk, renamed over the old one. The old file's
    // read-only attribute refuses the write as any write is refused.
    bool WriteAllAtomically(std::string_view dosPath, std::string_view content);
    // Creates or replaces the file with the bytes and flushes them to disk.
    bool WriteAll(std::string_view dosPath, std::string_view content);

    // Makes the op fail on purpose when the hook returns true.
    using FaultHook = std::function<bool(FileOp op, std::string_view dosPath)>;
    void SetFaultHook(FaultHook hook) { fault_ = std::move(hook); }

    // For the layer's own use (INI write): true when the hook fails the op.
    bool Faulted(FileOp op, std::string_view dosPath) const { return fault_ && fault_(op, dosPath); }

private:
    const DriveMap& drives_;
    FaultHook fault_;
};

}  // namespace platform
