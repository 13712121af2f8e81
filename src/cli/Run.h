#pragma once
#include <functional>

namespace platform {
class Platform;
}

namespace cli {

// tarvik95-cli from its command line to its exit status. `onPlatform`, when
// given, is told of the platform before the program runs on it: the tests'
// own executable fixes the clock through it; the shipped one passes none.
using PlatformHook = std::function<void(platform::Platform&)>;
int RunCli(int argc, const char* const* argv, const PlatformHook& onPlatform = {});

}  // namespace cli
