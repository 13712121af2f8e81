#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Platform.h"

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

// Root may write anything, and CI runs the tests as root: what a permission
// forbids is tried in a child process as an ordinary user, uid and gid 65534
// when the tests run as root and their own user otherwise. The files it
// works on must be that user's (GiveToOrdinaryUser, everything below
// `root`). The child's result comes back as text; a child that could not
// drop its rights or did not end normally comes back as a text that begins
// with "!".
void GiveToOrdinaryUser(const std::filesystem::path& root);
std::string AsOrdinaryUser(const std::function<std::string()>& body);

// Runs `body` in a child process with a small empty file system of its own
// (tmpfs) mounted on `folder`, which must exist; none where this machine
// lets no process mount one (then the caller skips).
std::optional<std::string> OnSmallDisk(const std::filesystem::path& folder, const std::function<std::string()>& body);

}  // namespace registrytest
