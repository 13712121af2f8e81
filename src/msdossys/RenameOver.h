#pragma once
#include <string_view>

#include "platform/DosFiles.h"

namespace msdossys {

// Renames `from` to `to` in one step, replacing `to` when it exists, so that
// `to` is at every moment either the old file or the new one. DosFiles'
// Rename refuses an existing target, which is what Windows' rename does.
bool RenameOver(platform::DosFiles& files, std::string_view from, std::string_view to);

// Removes a file of our own making, read-only or not; true when it is gone.
bool RemoveOwnFile(platform::DosFiles& files, std::string_view dosPath);

}  // namespace msdossys
