#pragma once
// One start of the program without a screen, as the front end makes it, on
// a drive folder (as C:), a registry file and a program folder that outlive
// it: the next start finds what this one left. The clock is fixed, so that
// every Apply of the same options writes the same bytes; the person answers
// OK to every message (a question stops the run, as in the tests).
#include <filesystem>
#include <memory>

#include "app/Program.h"
#include "mainwindow/frmTarvik.h"
#include "platform/Platform.h"
#include "support/ScriptedDisplay.h"

namespace killbench {

struct Places {
    std::filesystem::path drive;
    std::filesystem::path registry;
    std::filesystem::path programFolder;
};

class HeadlessRun {
public:
    explicit HeadlessRun(const Places& places);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Runs Main; the main window, or null when the program ended in it.
    mainwindow::frmTarvik* Start();
    // Toggles Boot In Safe Mode and applies; false when the write failed.
    bool ChangeAndApply();
    testsupport::ScriptedDisplay& Display() { return display_; }
    app::Program& Program() { return *program_; }

private:
    testsupport::ScriptedDisplay display_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<app::Program> program_;
    mainwindow::frmTarvik* window_ = nullptr;
};

}  // namespace killbench
