#pragma once
#include <string>

#include "toolkit/Result.h"

namespace platform {
class Platform;
}
namespace tk {
class Display;
}

namespace msdossys {

// Told by Restore when the drive's original was taken just now, from the
// MSDOS.SYS it holds: there is nothing to put back.
inline constexpr const char* kAlreadyOriginal = "The boot drive already holds its original configuration.";

// The Linux path of the drive's original (its MSDOS.BAK in the program's
// own record of the drive), for messages.
[[nodiscard]] tk::Result<std::string> OriginalFileOf(const platform::Platform& platform, char drive);

// Takes the drive's MSDOS.SYS, line by line with CR LF, as that drive's
// original, written in full beside the earlier one, flushed and renamed
// over it; an earlier original that differs goes into the drive's history.
// A copy that fails keeps the earlier original; why, with both paths and the
// system's reason.
[[nodiscard]] tk::Result<void> BackUpMsdosSys(const platform::Platform& platform, char drive);

// Keeps the drive's MSDOS.SYS, byte for byte, as its original when the drive
// has none yet; a drive with an original, or without MSDOS.SYS, is left
// alone. Why it could not be kept (a write that follows tells it again).
[[nodiscard]] tk::Result<void> KeepOriginalIfNone(const platform::Platform& platform, char drive,
                                                  const std::string& cause);

enum class RestoreOutcome { Restored, AlreadyOriginal, NotRestored };

// Puts the drive's own original back as its MSDOS.SYS, line by line with CR
// LF, the safe way (the file ends as the whole original or stays as it
// was), read-only, hidden and system, the replaced file kept in the
// history; a drive without MSDOS.SYS gets it. A drive without an original
// takes the MSDOS.SYS it holds as its original and writes nothing. A missing
// original and a failure are told to the user.
[[nodiscard]] RestoreOutcome RestoreOriginalMsdosSys(platform::Platform& platform, tk::Display& display, char drive);

}  // namespace msdossys
