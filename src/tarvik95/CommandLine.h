#pragma once
#include <optional>
#include <string>
#include <vector>

#include "toolkit/Result.h"

namespace platform {
struct PlatformConfig;
}

namespace qtui {

// tarvik95's command line, split three ways: Qt's own options (for
// QApplication), ours, and what is left, which is the program's own command
// line (the classic program knows "/OJ").
struct CommandLine {
    std::vector<std::string> qtArguments;  // the program's name first
    std::vector<std::string> drives;       // each --drive L=PATH[:TYPE]
    std::optional<std::string> registry;   // --registry FILE
    std::string platform;                  // Qt's -platform, if given
    bool help = false;
    bool version = false;
    std::vector<std::string> programArguments;
    std::string error;  // a bad command line: why, in one line
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The platform's set-up from the command line: drives, registry file
// (default: the user's), program folder, the program's arguments. Fails with
// why it cannot be, in one line: a bad drive text, a folder that is not there.
[[nodiscard]] tk::Result<void> MakePlatformConfig(const CommandLine& line, platform::PlatformConfig& config);

std::string HelpText();
std::string VersionText();

}  // namespace qtui
