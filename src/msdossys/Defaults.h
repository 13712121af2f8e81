#pragma once

namespace platform {
class Platform;
}
namespace tk {
class Display;
}

namespace msdossys {

// Microsoft's default of each of the sixteen [Options] keys, set in place in
// the drive's MSDOS.SYS: a key that is there keeps its line, a missing one is
// added to [Options], every other byte stays. The file is replaced once, the
// safe way, and keeps read-only, hidden and system; no MSDOS.OLD is made.
// False when it could not be done, after WriteIniValue's own message, once;
// MSDOS.SYS then holds its bytes and attributes as before.
[[nodiscard]] bool WriteMsdosSysDefaults(platform::Platform& platform, tk::Display& display, char drive);

}  // namespace msdossys
