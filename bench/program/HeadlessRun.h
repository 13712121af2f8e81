#pragma once
// One start of the program without a screen, as the front end makes it, on
// a drive folder or disk image file (as C:), a registry file and a program folder that outlive
// it: the next start finds what this one left. The clock is fixed, so that
// every Apply of the same options writes the same bytes; the person answers
// OK to every message (a question stops the run, as in the tests).
#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "platform/system/Platform.h"
#include "support/ScriptedDisplay.h"
#include "support/TempDrive.h"

namespace killbench {

struct Places {
    std::filesystem::path drive;
    std::filesystem::path registry;
    std::filesystem::path programFolder;
};

Places PlacesOf(const testsupport::TempDrive& temp);

class HeadlessRun {
public:
    explicit HeadlessRun(const Places& places);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Runs Main; the main window, or null when the program ended in it.
    windows::frmTarvik* Start();
    // Toggles Boot In Safe Mode and applies; false when the write failed.
    bool ChangeAndApply();
    testsupport::ScriptedDisplay& Display() { return display_; }
    run::Program& Program() { return application_->GetProgram(); }

private:
    testsupport::ScriptedDisplay display_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<app::Application> application_;
    windows::frmTarvik* window_ = nullptr;
};

// A drive whose MSDOS.SYS is the sample's, with its attributes, and a
// registry past the first run.
void PrepareDrive(const testsupport::TempDrive& temp);

}  // namespace killbench
