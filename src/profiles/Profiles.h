#pragma once
#include <string>

#include "msdossys/MsdosSysValues.h"
#include "profiles/SettingsStore.h"
#include "toolkit/Result.h"

namespace tk {
class Display;
}

namespace profiles {

// A profile is the section "Profiles\" and its name below the application
// key, holding the sixteen [Options] values as texts.
std::string ProfileSection(const std::string& name);

// Writes the sixteen values in the order MSDOS.SYS lists them, each with its
// leading and trailing spaces removed. A store that cannot be written says
// so itself, once; the save is one transaction, all of it or, after a
// failure (returned with its reason), none.
[[nodiscard]] tk::Result<void> SaveProfile(SettingsStore& store, const std::string& application,
                                           const std::string& name, const msdossys::MsdosSysValues& values);

// The sixteen values as stored, each missing key (or a missing section)
// giving the default MSDOS.SYS itself has; the paths stay empty.
msdossys::MsdosSysValues ReadProfile(const SettingsStore& store, const std::string& application,
                                     const std::string& name);

// What became of a profile the user asked to delete.
enum class ProfileDeletion { Deleted, Declined };

// Asks whether to delete the profile (Yes the default) and deletes it on
// Yes. An empty name names no profile, asks nothing and is declined; a store
// that cannot be written fails with its reason.
[[nodiscard]] tk::Result<ProfileDeletion> DeleteProfile(SettingsStore& store, tk::Display& display,
                                                        const std::string& application, const std::string& name);

// Why a typed name cannot be a profile's; empty when it can. A backslash
// would open a key level below the profile's own, so the list would show a
// name that holds none of the values.
std::string ProfileNameProblem(const std::string& name);

// A profile's name as it is stored, listed and looked up: without the
// spaces around it. The one rule for saving, showing, loading and deleting.
[[nodiscard]] std::string ProfileName(const std::string& typed);

// A name given from outside the window (the command line), as UTF-8: the
// stored form, or why it cannot name a profile (not UTF-8, a character the
// code page cannot store, a line break, nothing but spaces). Length and a
// backslash are the save dialog's to judge.
[[nodiscard]] tk::Result<std::string> GivenProfileName(const std::string& given);

}  // namespace profiles
