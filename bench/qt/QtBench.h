#pragma once
// The main window of a start past the first run, shown on the Qt peers
// (offscreen), on a drive C holding the sample MSDOS.SYS; what the store is
// to hold before the start is the caller's.
#include <functional>

#include "app/Application.h"
#include "platform/system/Platform.h"
#include "profiles/SettingsStore.h"
#include "qt/QtDisplay.h"
#include "qt/QtPeerFactory.h"
#include "support/TempDrive.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace qtbench {

class ShownMainWindow {
public:
    explicit ShownMainWindow(const std::function<void(profiles::SettingsStore&)>& seed = {});
    ~ShownMainWindow();
    windows::frmTarvik& Window() { return application_.frmTarvik(); }

private:
    testsupport::TempDrive temp_;
    platform::Platform platform_;
    qtui::QtPeerFactory factory_;
    qtui::QtDisplay display_{factory_, "Tarvik 95"};
    app::Application application_{platform_, display_};
};

}  // namespace qtbench
