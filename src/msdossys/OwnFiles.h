#pragma once
#include <string_view>

#include "platform/files/DosFiles.h"

namespace msdossys {

// Removes a working file of our own making, read-only or not; true when it
// is gone.
[[nodiscard]] bool RemoveOwnFile(platform::DosFiles& files, std::string_view dosPath);

}  // namespace msdossys
