#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace registrytest {

// Creates the key path below the root and sets one REG_SZ value, its NUL
// stored with it as Windows callers do.
win::LONG SetText(platform::Platform& platform, win::HKEY root, const std::string& path, const std::string& name,
                  const std::string& value);
// The value's text without its NUL; none when the key or value is missing.
std::optional<std::string> GetText(platform::Platform& platform, win::HKEY root, const std::string& path,
                                   const std::string& name);
// The subkey names in the order RegEnumKeyExA gives them.
std::vector<std::string> Subkeys(platform::Platform& platform, win::HKEY root, const std::string& path);

}  // namespace registrytest
