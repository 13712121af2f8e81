#pragma once
#include <memory>

#include "platform/files/DosFiles.h"
#include "toolkit/Result.h"

namespace msdossys {

// One write at a time on a drive: held from the read of MSDOS.SYS to the
// last flush of the write, so that two programs never take each other's
// working files or keep a stale MSDOS.OLD.
using DriveLock = std::unique_ptr<platform::DosFiles::WriteLock>;

// The drive locked for writing, after a short wait for a writer already
// there; else why not, in words for the user ("another program is writing
// to C:\ (/srv/win95)").
[[nodiscard]] tk::Result<DriveLock> LockForWriting(
    const platform::DosFiles& files, char drive,
    platform::DosFiles::WriteLock::Wait wait = platform::DosFiles::WriteLock::Wait::Briefly);

}  // namespace msdossys
