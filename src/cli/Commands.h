#pragma once
#include <optional>
#include <string>
#include <vector>

namespace cli {

class Session;

// The subcommands on the main window, each returning the exit status.
int Show(Session& session, bool json);
int Set(Session& session, const std::vector<std::string>& assignments, bool dryRun);
int Defaults(Session& session);
int Restore(Session& session);
// The Profiles page: a NAME the list does not show is refused.
int ListProfiles(Session& session);
int SaveProfile(Session& session, const std::string& name);
// The profile loaded into the options, then Apply.
int LoadProfile(Session& session, const std::string& name);
// The report's sentences, one a line.
int ShowProfile(Session& session, const std::string& name);
// Deleting asks first, so it needs --yes.
int DeleteProfile(Session& session, const std::string& name);
// The first-run steps alone; the main window is not loaded.
int FirstRun(Session& session, const std::string& bootDrive);
// The boot drive's original and the files its writes replaced, numbered
// from 1, the original.
int HistoryList(Session& session, bool json);
int HistoryShow(Session& session, int number);
int HistoryDiff(Session& session, int number, std::optional<int> other);
int HistoryRestore(Session& session, int number);

}  // namespace cli
