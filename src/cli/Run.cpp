/*
 * Takes the program from its arguments to its exit status. RunCli parses the command line, builds
 * a platform configuration from it, creates the platform and hands both to RunProgram, which sets
 * up the display and session and runs one subcommand. A failure before the session exists ends in
 * CannotRun; later ones travel as an Outcome to Finish. Both ways print the same JSON error
 * document when it is asked for.
 */
#include "cli/Run.h"

#include <cstdio>
#include <string>

#include "app/Main.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/HeadlessDisplay.h"
#include "cli/Outcome.h"
#include "cli/Session.h"
#include "platform/system/Platform.h"
#include "run/Program.h"
#include "toolkit/Status.h"

namespace cli {
namespace {

// A failure before any subcommand ran, told as the subcommand's would be.
int CannotRun(const tk::Error& error, bool json) {
    // Only the line for a person goes through Visible; the JSON document gets the reason as it is.
    std::fprintf(stderr, "tarvik95-cli: %s\n", Visible(error.reason).c_str());
    return FinishFailure(error, json);
}

// The set-up the command line describes, or why it cannot be, in one line.
tk::Result<void> MakeConfig(const CommandLine& line, platform::PlatformConfig& config) {
    // Listing the profiles reads the registry only.
    if (line.platform.drives.empty() && line.command != Command::ProfileList)
        return tk::Fail("no drive is given; map the boot drive with --drive C=PATH", tk::ErrorKind::Malformed);
    // A copy, because the parsed line is const and the first-run switch replaces whatever program
    // arguments the options held.
    frontend::PlatformOptions options = line.platform;
    // The program's own switch that forces the welcome wizard.
    if (line.command == Command::FirstRun) options.programArguments = {"/OJ"};
    TK_TRY(frontend::ConfigurePlatform(options, config));
    // Must follow ConfigurePlatform, which fills config.drives. With only C mapped, "--boot-drive
    // D" ends here as a malformed command line. The dereference requires that bootDrive already
    // has a form DriveLetter accepts.
    if (line.bootDrive && !config.drives.Find(*platform::DriveLetter(*line.bootDrive))) {
        const char letter = *platform::DriveLetter(*line.bootDrive);
        return tk::Fail(std::string("--boot-drive ") + letter + ": the drive " + letter +
                            ": is not mapped; map it with --drive " + letter + "=PATH",
                        tk::ErrorKind::Malformed);
    }
    return tk::Ok();
}

Outcome RunCommand(Session& session, const CommandLine& line) {
    switch (line.command) {
    case Command::Show: return Show(session);
    case Command::Set: return Set(session, line);
    case Command::Defaults: return Defaults(session);
    case Command::Restore: return Restore(session);
    case Command::FirstRun: return FirstRun(session, line.bootDrive.value_or(""));
    case Command::ProfileList: return ListProfiles(session);
    case Command::ProfileSave: return SaveProfile(session, line.profileName);
    case Command::ProfileLoad: return LoadProfile(session, line.profileName);
    case Command::ProfileShow: return ShowProfile(session, line.profileName);
    case Command::ProfileDelete: return DeleteProfile(session, line.profileName);
    case Command::HistoryList: return HistoryList(session);
    // at(0) throws when no number was given, and RunProgram catches only ProgramEnded, so the
    // parser must have supplied one.
    case Command::HistoryShow: return HistoryShow(session, line.historyNumbers.at(0));
    case Command::HistoryDiff:
        return HistoryDiff(session, line.historyNumbers.at(0),
                           line.historyNumbers.size() > 1 ? std::optional<int>(line.historyNumbers[1]) : std::nullopt);
    case Command::HistoryRestore: return HistoryRestore(session, line.historyNumbers.at(0));
    }
    return tk::Fail("no such subcommand", tk::ErrorKind::Malformed);
}

int RunProgram(platform::Platform& platform, const CommandLine& line) {
    // Nothing of this program asks for a log-off, shut-down or restart; were
    // anything to, it is refused.
    platform.SetExitRequestHandler([](win::UINT) { return false; });
    // Declared before the session, which keeps a reference to it and so has to be destroyed first.
    HeadlessDisplay display(platform.ProductName(), line.yes);
    Session session(platform, display);
    run::Program& program = session.Program();
    if (const std::string& notice = platform.RegistryNotice(); !notice.empty())
        display.MsgBox(notice, tk::vbExclamation);
    app::SetUpSharedValues(session.App());
    // Has to come before RunCommand: subcommands load the main window on first use and ask the
    // program for its boot drive letter.
    if (line.bootDrive) program.SetBootDriveOfThisRun(platform::DriveLetter(*line.bootDrive));
    Outcome outcome = tk::Fail("the program ended");
    try {
        outcome = RunCommand(session, line);
    } catch (const tk::ProgramEnded&) {
        // The program can end itself from deep inside a subcommand by throwing. That becomes an
        // ordinary failure, with the last message shown as its reason, so Finish still prints the
        // JSON document and gives a status.
        outcome = tk::Fail(display.LastSaid().empty() ? "the program ended" : display.LastSaid());
    }
    const int status = Finish(outcome, line.json);
    // What Finish wrote may still sit in the stdio buffer, so an error such as a full disk may
    // only show at the flush. It then replaces the subcommand's own status, even a successful one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("tarvik95-cli: standard output");
        return kRefused;
    }
    return status;
}

}  // namespace

int RunCli(int argc, const char* const* argv, const PlatformHook& onPlatform) {
    const Parsed parsed = ParseCommandLine(argc, argv);
    // Without a parsed line there is nothing to run, and the parser's status is the exit status.
    if (!parsed.line) return parsed.status;
    const CommandLine& line = *parsed.line;
    platform::PlatformConfig config;
    if (const tk::Result<void> made = MakeConfig(line, config); !made) return CannotRun(made.error(), line.json);
    platform::Platform platform(config);
    if (!platform.RegistryError().empty())
        return CannotRun(tk::Fail(platform.RegistryError(), tk::ErrorKind::Unusable), line.json);
    // Runs after the registry check and before the session is built. The test is needed because
    // calling an empty std::function throws.
    if (onPlatform) onPlatform(platform);
    return RunProgram(platform, line);
}

}  // namespace cli
