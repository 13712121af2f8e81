#include "msdossys/BootFailSafe.h"

#include <algorithm>
#include <cctype>

#include "msdossys/DriveLock.h"
#include "msdossys/History.h"
#include "msdossys/IniValue.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "toolkit/Display.h"

namespace msdossys {

namespace {

bool MentionsBootFailSafe(const std::string& line) { return line.find("BootFailSafe") != std::string::npos; }

void TellFailure(tk::Display& display, const platform::DosFiles& files, const std::string& file,
                 const std::string& step, const std::string& left) {
    display.MsgBox("The \"BootFailSafe\" lines could not be removed from " + files.Describe(file) + ":\r\n" + step +
                       ".\r\n\r\n" + left,
                   tk::vbCritical);
}

}  // namespace

void CleanUpBootFailSafe(platform::Platform& platform, tk::Display& display, const std::string& bootDrive) {
    const std::optional<char> letter = platform::DriveLetter(bootDrive);
    if (!letter) return;
    const char drive = *letter;
    const std::string file = MsdosSysPath(drive);
    if (ReadIniValue(platform, "Options", "BootSafe", "#", file) == "#") return;

    platform::DosFiles& files = platform.Files();
    const auto lock = LockForWriting(files, drive);
    if (!lock) return TellFailure(display, files, file, lock.reason(), file + " has been left as it was.");
    auto lines = files.ReadLines(file);
    if (!lines)
        return TellFailure(display, files, file, files.Describe(file) + " could not be read: " + files.LastErrorText(),
                           file + " has been left as it was.");
    std::erase_if(*lines, MentionsBootFailSafe);
    const WriteOutcome outcome =
        RewriteMsdosSys(files, drive, *lines, KeepInHistory(platform, drive, "BootFailSafe clean-up at start"));
    if (!outcome)
        TellFailure(display, files, file, outcome.reason(),
                    LeftAfterFailure(outcome.error(), file, MsdosOldPath(drive)));
}

}  // namespace msdossys
