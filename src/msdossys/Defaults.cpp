#include "msdossys/Defaults.h"

#include <optional>
#include <string>

#include "msdossys/DriveLock.h"
#include "msdossys/History.h"
#include "msdossys/IniValue.h"
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OptionsTable.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Platform.h"
#include "toolkit/Display.h"

namespace msdossys {

bool WriteMsdosSysDefaults(platform::Platform& platform, tk::Display& display, char drive) {
    const std::string file = MsdosSysPath(drive);
    platform::DosFiles& files = platform.Files();
    const auto lock = LockForWriting(files, drive);
    if (!lock) {
        display.MsgBox("The defaults could not be written to " + files.Describe(file) + ":\r\n" + lock.reason() +
                           ".\r\n\r\n" + file + " still holds its previous settings.",
                       tk::vbCritical, "Error!");
        return false;
    }
    std::optional<std::string> text = files.ReadAll(file);
    // All sixteen keys in one pass, so a file that cannot be written is told
    // once and is never left with some of them.
    std::string notKept;
    if (text) {
        for (const Option& option : kOptions)
            *text = platform::ini::SetValue(*text, "Options", option.key, option.defaultValue);
        const KeepReplaced keep = KeepInHistory(platform, drive, "Load MSDOS.SYS Defaults");
        const WriteOutcome outcome = RewriteMsdosSysBytes(files, drive, *text, [&](const std::string& replaced) {
            tk::Result<void> kept = keep(replaced);
            if (!kept) notKept = kept.reason();
            return kept;
        });
        if (outcome) return true;
    }
    // Why the way back could not be kept is the program's own to tell.
    TellIniWriteFailed(display, file, notKept);
    return false;
}

}  // namespace msdossys
