#pragma once
#include <optional>
#include <string>

namespace platform {
class DosFiles;
class Platform;
}  // namespace platform
namespace tk { class Display; }

namespace msdossys {

// "...\MSDOS.BAK" in the program's own folder: the MSDOS.SYS found on the
// first run.
std::string BackupPath(const platform::Platform& platform);

// Copies the drive's MSDOS.SYS line by line into the backup, every line ended
// by CR LF. The backup is written in full beside itself, flushed and renamed
// over the old one, so a copy that fails keeps the earlier backup. Returns
// the step that failed, with both paths and the system's reason.
[[nodiscard]] std::optional<std::string> BackUpMsdosSys(platform::DosFiles& files, char drive,
                                                        const std::string& backup);

// Puts the backup back as the drive's MSDOS.SYS, line by line with CR LF, the
// safe way (the file ends as the whole backup or stays as it was), read-only,
// hidden and system; a drive without MSDOS.SYS gets it. A missing backup and
// a failure are told to the user; true when it was restored.
[[nodiscard]] bool RestoreOriginalMsdosSys(platform::Platform& platform, tk::Display& display, char drive);

}  // namespace msdossys
