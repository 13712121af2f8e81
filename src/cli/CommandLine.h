#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frontend/PlatformOptions.h"

namespace cli {

// The exit statuses, the same for every subcommand: done (also when nothing
// needed writing); refused by the program, or a write that failed; a bad
// command line; the drive is in use (try again later); a drive or file named
// on the command line cannot be used.
constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kBadCommandLine = 2;
constexpr int kInUse = 3;
constexpr int kCannotUse = 4;

enum class Command {
    Show,
    Set,
    Defaults,
    Restore,
    FirstRun,
    ProfileList,
    ProfileSave,
    ProfileLoad,
    ProfileShow,
    ProfileDelete,
    HistoryList,
    HistoryShow,
    HistoryDiff,
    HistoryRestore,
};

struct CommandLine {
    frontend::PlatformOptions platform;
    std::optional<std::string> bootDrive;  // --boot-drive, as given
    bool yes = false;
    Command command = Command::Show;
    bool json = false;                     // --json
    bool dryRun = false;                   // set --dry-run
    bool clamp = false;                    // set --clamp
    std::vector<std::string> assignments;  // set KEY=VALUE...
    std::string profileName;               // profile save|load|show|delete NAME
    std::vector<int> historyNumbers;       // history show|diff|restore N [M]
};

// The command line parsed, or the exit status when there is nothing to run:
// 0 after --help or --version (the text on standard output), 2 after a bad
// command line (why on standard error; with --json anywhere among the words,
// its JSON document on standard output too).
struct Parsed {
    std::optional<CommandLine> line;
    int status = kDone;
};
Parsed ParseCommandLine(int argc, const char* const* argv);

}  // namespace cli
