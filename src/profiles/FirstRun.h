#pragma once
#include <string>

#include "profiles/SettingsStore.h"

namespace profiles {

// A first run: "First Run" in "Settings" is exactly "Yes", empty or missing,
// or the command line is exactly "/OJ" (case and all), which forces it.
bool IsFirstRun(const SettingsStore& store, const std::string& application, const std::string& commandLine);

// "First Run" = "No": the first run is over.
void RecordFirstRunOver(SettingsStore& store, const std::string& application);

// What the welcome wizard's OK keeps: the first run is over, and the boot
// drive's letter (upper case, no colon).
void StoreFirstRunChoice(SettingsStore& store, const std::string& application, const std::string& bootDrive);

}  // namespace profiles
