/*
 * Builds the program without a screen from three given paths and drives it as a user would. The
 * constructor assembles platform and application; Start must come before ChangeAndApply, which
 * works on the window pointer Start stores and returns false while that is null.
 */
#include "HeadlessRun.h"

#include "app/Main.h"
#include "support/SampleDrive.h"
#include "toolkit/Status.h"

namespace killbench {

Places PlacesOf(const testsupport::TempDrive& temp) {
    return {temp.DriveFolder(), temp.RegistryFile(), temp.ProgramFolder()};
}

void PrepareDrive(const testsupport::TempDrive& temp) {
    temp.WriteFile("MSDOS.SYS", testsupport::SampleMsdosSys());
    temp.SetDosAttributes("MSDOS.SYS", win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM);
    // Start is not needed here: the constructor alone makes the store reachable.
    HeadlessRun run(PlacesOf(temp));
    (void)run.Program().Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
}

HeadlessRun::HeadlessRun(const Places& places) {
    platform::PlatformConfig config;
    if (std::filesystem::is_regular_file(places.drive)) config.drives.MapImage('C', places.drive);
    else config.drives.Map('C', places.drive);
    config.registryFile = places.registry;
    config.programFolder = places.programFolder;
    platform_ = std::make_unique<platform::Platform>(std::move(config));
    platform_->SetClock(std::make_shared<testsupport::FixedClock>());
    platform_->SetExitRequestHandler([](win::UINT) { return false; });
    application_ = std::make_unique<app::Application>(*platform_, display_);
}

HeadlessRun::~HeadlessRun() {
    // The application was built on a reference to the platform, so it goes first.
    application_.reset();
    platform_.reset();
}

windows::frmTarvik* HeadlessRun::Start() {
    try {
        app::Main(*application_);
    } catch (const tk::ProgramEnded&) {
        return nullptr;
    }
    window_ = application_->frmTarvik.IfLoaded();
    return window_;
}

bool HeadlessRun::ChangeAndApply() {
    if (window_ == nullptr) return false;
    (void)window_->tabTarvik.UserSelectTab(0);
    (void)window_->chkBootSafe.UserClick();
    (void)window_->cmdApply.UserClick();
    // A disabled Apply button is the sign of success. Each call toggles the box, so two successful
    // calls bring back the first setting.
    return !window_->cmdApply.Enabled();
}

}  // namespace killbench
