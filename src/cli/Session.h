#pragma once
#include <string>

#include "app/Application.h"
#include "cli/HeadlessDisplay.h"
#include "toolkit/Result.h"

namespace msdossys {
struct MsdosSysCheck;
}
namespace windows {
class frmTarvik;
}

namespace cli {

// One run of the program for one subcommand, on the headless display: the
// application, its main window loaded as at a start past the first run
// (without storing anything of the window), and what the subcommands do
// with it as a person would.
class Session {
public:
    Session(platform::Platform& platform, HeadlessDisplay& display);

    app::Application& App() { return application_; }
    run::Program& Program() { return application_.GetProgram(); }
    HeadlessDisplay& Display() { return display_; }
    // The main window, loaded on the first call.
    windows::frmTarvik& Window();

    // MSDOS.SYS of the boot drive can be read, or why not (which file, and
    // whether the drive cannot be used or is in use), told on standard error.
    [[nodiscard]] tk::Result<void> NeedMsdosSys();
    // For a command that may write MSDOS.SYS where there is none: the boot
    // drive can be used, told as NeedMsdosSys tells it; a drive without
    // MSDOS.SYS is fine.
    [[nodiscard]] tk::Result<void> NeedUsableDrive();
    // The same for a drive named on the command line, without the window.
    [[nodiscard]] tk::Result<void> NeedUsableDrive(char drive);
    // Whether the registry keeps what this run writes; its notice has been
    // shown at the start.
    bool RegistryKeeps();
    // After the subcommand's action, what the action returned: refused also
    // when a question went unanswered or a window came up that nothing was
    // to work; in use when the drive was held by another program. The
    // reason is the last thing the person was told, which says most.
    [[nodiscard]] tk::Result<void> Outcome(const tk::Result<void>& action);
    // A refusal of the command line's own, told on standard error.
    [[nodiscard]] tk::Error Refuse(const std::string& why, tk::ErrorKind kind = tk::ErrorKind::Refused);

private:
    tk::Result<void> NeedBootDrive(bool withoutMsdosSys);
    tk::Result<void> NeedDrive(char drive, const msdossys::MsdosSysCheck& check, bool withoutMsdosSys);

    HeadlessDisplay& display_;
    app::Application application_;
};

}  // namespace cli
