#include "msdossys/Defaults.h"

#include <optional>
#include <string>

#include "msdossys/History.h"
#include "msdossys/IniValue.h"
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OptionsTable.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"

namespace msdossys {

bool WriteMsdosSysDefaults(platform::Platform& platform, tk::Display& display, char drive) {
    const std::string file = MsdosSysPath(drive);
    platform::DosFiles& files = platform.Files();
    std::optional<std::string> text = files.ReadAll(file);
    // All sixteen keys in one pass, so a file that cannot be written is told
    // once and is never left with some of them.
    if (text) {
        for (const Option& option : kOptions) *text = platform::ini::SetValue(*text, "Options", option.key, option.defaultValue);
        const FileOutcome outcome =
            RewriteMsdosSysBytes(files, drive, *text, KeepInHistory(platform, drive, "Load MSDOS.SYS Defaults"));
        if (outcome.ok) return true;
    }
    TellIniWriteFailed(display, file);
    return false;
}

}  // namespace msdossys
