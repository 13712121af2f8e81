#include "QtBench.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "app/Main.h"
#include "qt/Look.h"
#include "run/Program.h"
#include "support/SampleDrive.h"

namespace qtbench {
namespace {

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

// The drive's MSDOS.SYS must be there before the platform maps it.
platform::PlatformConfig SampleDrive(testsupport::TempDrive& temp) {
    temp.WriteFile("MSDOS.SYS", testsupport::SampleMsdosSys());
    temp.SetDosAttributes("MSDOS.SYS", kSystemAttributes);
    return temp.Config();
}

}  // namespace

ShownMainWindow::ShownMainWindow(const std::function<void(profiles::SettingsStore&)>& seed)
    : platform_(SampleDrive(temp_)) {
    auto& store = application_.GetProgram().Store();
    (void)store.WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    if (seed) seed(store);
    app::Main(application_);
    QApplication::processEvents();
}

ShownMainWindow::~ShownMainWindow() {
    Window().Hide();
    QApplication::processEvents();
}

}  // namespace qtbench

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    qtui::ApplyWin95Look(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
