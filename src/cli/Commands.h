#pragma once
#include <string>
#include <vector>

namespace cli {

class Session;

// The subcommands on the main window, each returning the exit status.
int Show(Session& session, bool json);
int Set(Session& session, const std::vector<std::string>& assignments, bool dryRun);
int Defaults(Session& session);
int Restore(Session& session);
// The first-run steps alone; the main window is not loaded.
int FirstRun(Session& session, const std::string& bootDrive);

}  // namespace cli
