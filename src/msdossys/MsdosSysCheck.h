#pragma once
#include <string>

#include "platform/system/Platform.h"

namespace msdossys {

// Whether a drive's MSDOS.SYS can be read, and why not.
struct MsdosSysCheck {
    enum class Found {
        Readable,
        // No file of that name, or a drive that cannot be read.
        Missing,
        // A name that is there but gives no file to read: a folder, a file
        // without read permission, a FIFO or device, a link that leads out
        // of the drive.
        Unreadable,
    };
    Found found = Found::Readable;
    std::string reason;  // the system's, for an unreadable one
    // Unreadable because another program holds the drive; later may work.
    bool inUse = false;
};

// MSDOS.SYS of a drive read once: the file for every key of one load (or
// the bytes a write keeps as MSDOS.OLD), and what was found.
struct MsdosSysRead {
    platform::ProfileSnapshot file;
    MsdosSysCheck check;
};

MsdosSysRead ReadMsdosSys(const platform::Platform& platform, char drive);
MsdosSysCheck CheckMsdosSys(const platform::Platform& platform, char drive);

}  // namespace msdossys
