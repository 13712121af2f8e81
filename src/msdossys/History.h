#pragma once
#include <string>

#include "msdossys/MsdosSysFile.h"
#include "toolkit/Result.h"

namespace platform {
class Platform;
}

namespace msdossys {

// The step of every write that keeps the MSDOS.SYS it replaces in the
// drive's history, dated, with the cause ("Apply"); a drive met for the
// first time keeps it as its original instead. Why it could not be kept
// names the drive and the file, and refuses the write.
KeepReplaced KeepInHistory(const platform::Platform& platform, char drive, std::string cause);

// Puts entry `number` of the drive's history back as its MSDOS.SYS, byte for
// byte, by the same safe replacement as every write, which keeps the file it
// replaces. Why not, in words for the user.
[[nodiscard]] tk::Result<void> RestoreHistoryEntry(platform::Platform& platform, char drive, int number);

}  // namespace msdossys
