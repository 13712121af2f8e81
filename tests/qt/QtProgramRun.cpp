#include "QtProgramRun.h"

#include "app/Main.h"
#include "toolkit/Status.h"

namespace qttest {

namespace {

constexpr win::BYTE kSystemFile = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

}  // namespace

QtProgramRun::QtProgramRun(const std::string& msdosSys) {
    temp_.WriteFile("MSDOS.SYS", msdosSys);
    temp_.SetDosAttributes("MSDOS.SYS", kSystemFile);
    platform_ = std::make_unique<platform::Platform>(temp_.Config());
    platform_->SetClock(std::make_shared<testsupport::FixedClock>());
    platform_->SetExitRequestHandler([this](win::UINT flags) {
        exitRequests_.push_back(flags);
        return true;
    });
    application_ = std::make_unique<app::Application>(*platform_, display_);
    // Past the first run: the welcome wizard is not what these tests are about.
    (void)application_->GetProgram().Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
}

QtProgramRun::~QtProgramRun() {
    application_.reset();
    platform_.reset();
    Settle();
}

bool QtProgramRun::Start() {
    try {
        app::Main(*application_);
    } catch (const tk::ProgramEnded&) {
        return false;
    }
    return !display_.Ended();
}

windows::frmTarvik& QtProgramRun::Main() const {
    auto* window = application_->frmTarvik.IfLoaded();
    if (window == nullptr) throw std::logic_error("the main window is not loaded");
    return *window;
}

std::optional<std::string> QtProgramRun::DriveFile(const std::string& name) const { return temp_.ReadFile(name); }

std::string QtProgramRun::Stored(const std::string& key) const {
    return application_->GetProgram().Store().ReadStoreValue("Tarvik 95", "Settings", key, "<none>");
}

}  // namespace qttest
