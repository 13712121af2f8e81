#pragma once
#include <string>

#include "profiles/SettingsStore.h"

namespace profiles {

// The main window's own settings in the "Settings" section, as the stored
// texts: its place, the boot drive and the Instant Help switch. The defaults
// are what a first start reads.
struct WindowSettings {
    std::string top = "0";
    std::string left = "0";
    std::string bootDrive = "C";
    std::string showInstantHelp = "1";
};

WindowSettings ReadWindowSettings(const SettingsStore& store, const std::string& application);
// In the order "Top", "Left", "Boot Drive", "Show Instant Help".
void SaveWindowSettings(SettingsStore& store, const std::string& application, const WindowSettings& settings);
// "Show Instant Help" alone, as the switch changes.
void SaveShowInstantHelp(SettingsStore& store, const std::string& application, const std::string& value);

}  // namespace profiles
