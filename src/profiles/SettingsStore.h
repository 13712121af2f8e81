#pragma once
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Result.h"

namespace platform {
class Platform;
}
namespace tk {
class Display;
}

namespace profiles {

// The section of the program's own settings (the first run, the boot
// drive, the main window's switches), beside the profiles.
inline constexpr const char* kSettingsSection = "Settings";
// The boot drive of the first run's choice and of the main window's close.
inline constexpr const char* kBootDriveValue = "Boot Drive";

// The program's settings and profiles in the per-user registry, below one
// fixed root of HKEY_CURRENT_USER: application key, then section (a
// backslash in either opens a further key level), then string values.
class SettingsStore {
public:
    SettingsStore(platform::Platform& platform, tk::Display& display);

    // The stored text, or defaultValue when the value, the section or the
    // application is missing. An empty stored text comes back empty.
    std::string ReadStoreValue(const std::string& application, const std::string& section, const std::string& key,
                               const std::string& defaultValue) const;
    // Creates what is missing and sets the value. A failure is told to the
    // user once per run in a critical message box, and returned with its
    // reason; the program goes on.
    [[nodiscard]] tk::Result<void> WriteStoreValue(const std::string& application, const std::string& section,
                                                   const std::string& key, const std::string& text);
    // The section and all the values (key, text) as one step: all of them
    // are stored or, after a failure told and returned as above, none.
    [[nodiscard]] tk::Result<void> WriteStoreValues(const std::string& application, const std::string& section,
                                                    const std::vector<std::pair<std::string, std::string>>& values);
    // A section that is already gone is done.
    [[nodiscard]] tk::Result<void> DeleteStoreSection(const std::string& application, const std::string& section);
    // The subkeys of "Tarvik 95\Profiles", in the registry's order.
    std::vector<std::string> EnumProfileNames() const;

private:
    // With the registry's error code, to tell the user why; the failure.
    tk::Error ReportFailure(long errorCode);
    platform::Platform& platform_;
    tk::Display& display_;
    bool failureReported_ = false;
};

}  // namespace profiles
