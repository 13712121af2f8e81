#pragma once
#include <string>
#include <vector>

#include "profiles/SettingsStore.h"

namespace platform {
class DosFiles;
}

namespace profiles {

// A stored profile in plain sentences: four headed groups, one sentence for
// each of the sixteen options, an empty line between the groups (23 lines).
// Read straight from the store, a line at a time; a missing key reads as
// the default a load would give it, so the report describes what a load
// of the profile would show. The logo sentence looks for an ordinary
// LOGO.SYS in the root of the boot drive.
std::vector<std::string> ProfileReport(const SettingsStore& store, const platform::DosFiles& files,
                                       const std::string& application, const std::string& name, char bootDrive);

}  // namespace profiles
