#include "msdossys/BootFailSafe.h"

#include <algorithm>
#include <cctype>

#include "msdossys/IniValue.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/Platform.h"
#include "toolkit/Display.h"

namespace msdossys {

namespace {

bool MentionsBootFailSafe(const std::string& line) { return line.find("BootFailSafe") != std::string::npos; }

void TellFailure(tk::Display& display, const std::string& file, const std::string& step) {
    display.MsgBox("The \"BootFailSafe\" lines could not be removed from " + file + ": " + step + ".\r\n\r\n" +
                       file + " has been left as it was.",
                   tk::vbCritical);
}

}  // namespace

void CleanUpBootFailSafe(platform::Platform& platform, tk::Display& display, const std::string& bootDrive) {
    if (bootDrive.empty()) return;
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(bootDrive.front())));
    const std::string file = MsdosSysPath(drive);
    if (ReadIniValue(platform, "Options", "BootSafe", "#", file) == "#") return;

    platform::DosFiles& files = platform.Files();
    auto lines = files.ReadLines(file);
    if (!lines) return TellFailure(display, file, file + " could not be read");
    std::erase_if(*lines, MentionsBootFailSafe);
    FileOutcome outcome = RewriteMsdosSys(files, drive, *lines);
    if (!outcome.ok) TellFailure(display, file, outcome.failedStep);
}

}  // namespace msdossys
