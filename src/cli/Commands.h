#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cli/Outcome.h"

namespace cli {

class Session;
struct CommandLine;

// The subcommands on the main window, each returning what it did or why not.
Outcome Show(Session& session);
Outcome Set(Session& session, const CommandLine& line);
Outcome Defaults(Session& session);
Outcome Restore(Session& session);
// The Profiles page: a NAME the list does not show is refused.
Outcome ListProfiles(Session& session);
Outcome SaveProfile(Session& session, const std::string& name);
// The profile loaded into the options, then Apply.
Outcome LoadProfile(Session& session, const std::string& name);
// The report's sentences, one a line.
Outcome ShowProfile(Session& session, const std::string& name);
// Deleting asks first, so it needs --yes.
Outcome DeleteProfile(Session& session, const std::string& name);
// The first-run steps alone; the main window is not loaded.
Outcome FirstRun(Session& session, const std::string& bootDrive);
// The boot drive's original and the files its writes replaced, numbered
// from 1, the original.
Outcome HistoryList(Session& session);
Outcome HistoryShow(Session& session, int number);
Outcome HistoryDiff(Session& session, int number, std::optional<int> other);
Outcome HistoryRestore(Session& session, int number);

}  // namespace cli
