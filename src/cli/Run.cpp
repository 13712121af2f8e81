#include "cli/Run.h"

#include <cstdio>
#include <string>

#include "app/Main.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/HeadlessDisplay.h"
#include "cli/Session.h"
#include "platform/Platform.h"
#include "run/Program.h"
#include "toolkit/Status.h"

namespace cli {
namespace {

int BadCommandLine(const std::string& why) {
    std::fprintf(stderr, "tarvik95-cli: %s\n", why.c_str());
    return kBadCommandLine;
}

// The set-up the command line describes; why it cannot be, in one line.
std::optional<std::string> MakeConfig(const CommandLine& line, platform::PlatformConfig& config) {
    if (line.platform.drives.empty()) return "no drive is given; map the boot drive with --drive C=PATH";
    frontend::PlatformOptions options = line.platform;
    // The program's own switch that forces the welcome wizard.
    if (line.command == Command::FirstRun) options.programArguments = {"/OJ"};
    if (auto why = frontend::MakePlatformConfig(options, config)) return why;
    if (line.bootDrive && !config.drives.Find(*platform::DriveLetter(*line.bootDrive))) {
        const char letter = *platform::DriveLetter(*line.bootDrive);
        return std::string("--boot-drive ") + letter + ": the drive " + letter + ": is not mapped; map it with --drive " +
               letter + "=PATH";
    }
    return std::nullopt;
}

int RunCommand(Session& session, const CommandLine& line) {
    switch (line.command) {
    case Command::Show: return Show(session, line.json);
    case Command::Set: return Set(session, line.assignments, line.dryRun);
    case Command::Defaults: return Defaults(session);
    case Command::Restore: return Restore(session);
    case Command::FirstRun: return FirstRun(session, line.bootDrive.value_or(""));
    case Command::ProfileList: return ListProfiles(session);
    case Command::ProfileSave: return SaveProfile(session, line.profileName);
    case Command::ProfileLoad: return LoadProfile(session, line.profileName);
    case Command::ProfileShow: return ShowProfile(session, line.profileName);
    case Command::ProfileDelete: return DeleteProfile(session, line.profileName);
    }
    return kBadCommandLine;
}

int RunProgram(platform::Platform& platform, const CommandLine& line) {
    // Nothing of this program asks for a log-off, shut-down or restart; were
    // anything to, it is refused.
    platform.SetExitRequestHandler([](win::UINT) { return false; });
    HeadlessDisplay display(platform.ProductName(), line.yes);
    Session session(platform, display);
    run::Program& program = session.Program();
    if (const std::string& notice = platform.RegistryNotice(); !notice.empty())
        display.MsgBox(notice, tk::vbExclamation);
    app::SetUpSharedValues(session.App());
    if (line.bootDrive) program.SetBootDriveOfThisRun(platform::DriveLetter(*line.bootDrive));
    int status = kRefused;
    try {
        status = RunCommand(session, line);
    } catch (const tk::ProgramEnded&) {
        status = kRefused;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("tarvik95-cli: standard output");
        return kRefused;
    }
    return status;
}

}  // namespace

int RunCli(int argc, const char* const* argv, const PlatformHook& onPlatform) {
    const Parsed parsed = ParseCommandLine(argc, argv);
    if (!parsed.line) return parsed.status;
    const CommandLine& line = *parsed.line;
    platform::PlatformConfig config;
    if (auto why = MakeConfig(line, config)) return BadCommandLine(*why);
    platform::Platform platform(config);
    if (!platform.RegistryError().empty()) return BadCommandLine(platform.RegistryError());
    if (onPlatform) onPlatform(platform);
    return RunProgram(platform, line);
}

}  // namespace cli
