#pragma once
#include <optional>
#include <string>
#include <vector>

#include "toolkit/Result.h"

namespace platform {
struct PlatformConfig;
}

namespace frontend {

// What both executables take from their command lines for the platform:
// the drive map, the registry file, and the program's own command line.
struct PlatformOptions {
    std::vector<std::string> drives;      // each --drive L=PATH[:TYPE]
    std::optional<std::string> registry;  // --registry FILE
    std::vector<std::string> programArguments;
};

// The platform's set-up from the options: drives (each letter once, each a
// folder that is there), the registry file (default: the user's, whose
// folder is made when missing; under a name the user gave, a missing folder
// is a typo), the program folder, the program's arguments. Fails with why it
// cannot be, in one line, and of what kind: a malformed option, a path that
// cannot be used, an image in use by another program.
[[nodiscard]] tk::Result<void> ConfigurePlatform(const PlatformOptions& options, platform::PlatformConfig& config);

// The help lines of --drive and --registry, for an option column of the
// width given (the description starts there).
std::string DriveAndRegistryHelp(std::size_t column);

}  // namespace frontend
