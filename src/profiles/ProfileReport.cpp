#include "profiles/ProfileReport.h"

#include "msdossys/OptionsTable.h"
#include "platform/files/DosFiles.h"
#include "toolkit/ClassicNumbers.h"

namespace profiles {
namespace {

const std::string kQuote = "\"";

const char* DefaultOf(const std::string& key) {
    for (const msdossys::Option& option : msdossys::kOptions)
        if (key == option.key) return option.defaultValue;
    return "";
}

// One profile's values as the report reads them: each read goes to the
// store, as every line of the report reads afresh.
class StoredProfile {
public:
    StoredProfile(const SettingsStore& store, const std::string& application, const std::string& name)
        : store_(store), application_(application + "\\Profiles"), name_(name) {}

    std::string Text(const std::string& key) const {
        return store_.ReadStoreValue(application_, name_, key, DefaultOf(key));
    }
    // Set is any number but 0; a text counts by the number it begins with.
    bool Set(const std::string& key) const { return tk::Val(Text(key)) != 0; }
    std::string Choose(const std::string& key, const char* set, const char* clear) const {
        return Set(key) ? set : clear;
    }

private:
    const SettingsStore& store_;
    std::string application_;
    const std::string& name_;
};

std::string MenuTimeOut(const StoredProfile& profile) {
    const std::string text = profile.Text("BootMenuDelay");
    const double seconds = tk::Val(text);
    if (seconds == 0) return "  The boot menu times out immediately";
    return "  The boot menu times out after " + tk::Trim(text) + (seconds == 1 ? " second" : " seconds");
}

std::string StartingMessage(const StoredProfile& profile) {
    const std::string start = "  The " + kQuote + "Starting Windows" + kQuote;
    // Only the exact text: what Windows reads as boot keys switched on.
    if (profile.Text("BootKeys") != "1") return start + " message will not display because boot keys are disabled";
    const std::string text = profile.Text("BootDelay");
    const double seconds = tk::Val(text);
    if (seconds == 0) return start + " message does not display";
    if (seconds == 1) return start + " message is displayed for 1 second";
    return start + " message is displayed for " + tk::Trim(text) + " seconds";
}

// A hidden or system LOGO.SYS is not what Windows shows at start-up.
std::string Logo(const StoredProfile& profile, const platform::DosFiles& files, char bootDrive) {
    if (!profile.Set("Logo")) return "  No startup logo will be shown";
    if (files.Exists(std::string(1, bootDrive) + ":\\LOGO.SYS", false))
        return "  A user defined startup logo will be displayed";
    return "  The default startup logo will be displayed";
}

}  // namespace

std::vector<std::string> ProfileReport(const SettingsStore& store, const platform::DosFiles& files,
                                       const std::string& application, const std::string& name, char bootDrive) {
    const StoredProfile p(store, application, name);
    const std::string safe = kQuote + "Safe" + kQuote;
    return {
        "Boot Options:",
        p.Choose("BootMenu", "  The startup menu will be displayed", "  The startup menu will not be displayed"),
        p.Choose("BootMulti", "  DOS multi-boot keys (F4 and F8) are active",
                 "  DOS multi-boot keys (F4 and F8) are not active"),
        p.Choose("BootSafe", "  Windows will boot in ", "  Windows will not boot in ") + safe + " Mode",
        p.Choose("BootKeys", "  All boot keys (F4, F5, F6 and F8) are allowed",
                 "  The boot keys F4, F5, F6 and F8 are not allowed"),
        "  The default boot menu option is " + p.Text("BootMenuDefault"),
        MenuTimeOut(p),
        StartingMessage(p),
        "",
        "GUI Options:",
        p.Choose("BootGUI", "  The system will boot to the Windows GUI", "  The system boots to a DOS command prompt"),
        p.Choose("BootWin", "  Windows is the default operating system",
                 "  Windows is the not the default operating system"),
        "",
        "Other Options:",
        p.Choose("LoadTop", "  DOS components will be loaded at the top of memory (high) where possible",
                 "  DOS components will not be loaded at the top of memory (high)"),
        Logo(p, files, bootDrive),
        "",
        "Advanced Options:",
        p.Choose("Network", "  Network support will be loaded", "  Network support will not be loaded"),
        p.Choose("DoubleBuffer", "  Double-buffering for SCSI devices is supported",
                 "  Double-buffering for SCSI devices is not supported"),
        p.Choose("DRVSpace", "  The DriveSpace device driver will be loaded",
                 "  The DriveSpace device driver will not be loaded"),
        p.Choose("DBLSpace", "  The DoubleSpace device driver will be loaded",
                 "  The DoubleSpace device driver will not be loaded"),
        p.Choose("BootWarn", "  Boot warning messages will be displayed for ",
                 "  Boot warning messages will not be displayed for ") +
            safe + " mode",
    };
}

}  // namespace profiles
