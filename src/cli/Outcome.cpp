/*
 * Turns the result of a subcommand, or a failure before one, into bytes on the output stream and
 * an exit status.
 */
#include "cli/Outcome.h"

#include "cli/CommandLine.h"

namespace cli {

int StatusOf(tk::ErrorKind kind) {
    switch (kind) {
    case tk::ErrorKind::Refused: return kRefused;
    case tk::ErrorKind::Malformed: return kBadCommandLine;
    case tk::ErrorKind::InUse: return kInUse;
    case tk::ErrorKind::Unusable: return kCannotUse;
    }
    return kRefused;
}

int FinishFailure(const tk::Error& error, bool json, std::FILE* out) {
    const int status = StatusOf(error.kind);
    if (json) {
        const std::string document = json::Write(json::Object{{"error", error.reason}, {"status", status}});
        std::fwrite(document.data(), 1, document.size(), out);
    }
    return status;
}

int Finish(const Outcome& outcome, bool json, std::FILE* out) {
    if (!outcome) return FinishFailure(outcome.error(), json, out);
    const std::string text = json ? json::Write(outcome->members) : outcome->text;
    // Written by length, with no newline added. The write's result is not looked at here:
    // RunProgram flushes standard output afterwards and checks it for errors.
    std::fwrite(text.data(), 1, text.size(), out);
    return kDone;
}

}  // namespace cli
