#pragma once
#include <cstdio>
#include <string>

#include "cli/Json.h"
#include "toolkit/Result.h"

namespace cli {

// What a subcommand did: the text it prints for a person, and the same as
// the members of its JSON document.
struct Done {
    std::string text;
    json::Object members;
};
using Outcome = tk::Result<Done>;

// The exit status a failure of that kind gets, the same for every
// subcommand.
int StatusOf(tk::ErrorKind kind);

// Prints what was done (its text, or its JSON document) on standard output,
// or on failure, with --json, {"error": ..., "status": N}; the reason itself
// was told on standard error where it arose. Returns the exit status.
int Finish(const Outcome& outcome, bool json, std::FILE* out = stdout);

// The JSON document of a failure that arose before any subcommand ran.
int FinishFailure(const tk::Error& error, bool json, std::FILE* out = stdout);

}  // namespace cli
