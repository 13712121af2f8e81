#pragma once
#include <string>

namespace platform {
class Platform;
}
namespace tk {
class Display;
}

namespace msdossys {

// The start-up clean-up after a first run: when MSDOS.SYS of the drive has a
// "BootSafe" key in [Options], every line that contains "BootFailSafe" is
// taken out, the file replaced atomically (never left missing or cut short)
// and given read-only, hidden and system again. With no drive letter (no
// first run in this start) or no such key, nothing is touched. A failure is
// told to the user; MSDOS.SYS then stays as it was.
void CleanUpBootFailSafe(platform::Platform& platform, tk::Display& display, const std::string& bootDrive);

}  // namespace msdossys
