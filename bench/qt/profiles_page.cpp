// The Profiles page of the shown main window brought to the front on the Qt
// peers (offscreen), with up to 10,000 stored profiles: the list refilled
// from the registry and shown by its widget, then drawn once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <cstdlib>
#include <string>

#include "app/Application.h"
#include "app/Main.h"
#include "platform/Platform.h"
#include "profiles/Profiles.h"
#include "qt/Look.h"
#include "qt/PeerSupport.h"
#include "qt/QtDisplay.h"
#include "qt/QtPeerFactory.h"
#include "run/Program.h"
#include "support/SampleDrive.h"
#include "support/TempDrive.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace {

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;
constexpr int kProfilesTab = 4;

void BM_ProfilesPageToFrontQt(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    testsupport::TempDrive temp;
    temp.WriteFile("MSDOS.SYS", testsupport::SampleMsdosSys());
    temp.SetDosAttributes("MSDOS.SYS", kSystemAttributes);
    platform::Platform platform(temp.Config());
    qtui::QtPeerFactory factory;
    qtui::QtDisplay display(factory, "Tarvik 95");
    app::Application application(platform, display);
    auto& store = application.GetProgram().Store();
    store.WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    for (int i = 0; i < count; ++i) {
        const std::string name = "Profile " + std::to_string((i * 7919) % count);
        store.WriteStoreValue("Tarvik 95", profiles::ProfileSection(name), "BootGUI", "1");
    }
    app::Main(application);
    auto& window = application.frmTarvik();
    QApplication::processEvents();
    auto* list = qobject_cast<QListWidget*>(qtui::WidgetOf(window.lstProfiles));
    if (list == nullptr) {
        state.SkipWithError("no list widget");
        return;
    }
    for (auto _ : state) {
        window.tabTarvik.UserSelectTab(0);
        window.tabTarvik.UserSelectTab(kProfilesTab);
        list->repaint();
    }
    if (list->count() != count) state.SkipWithError("the list lacks profiles");
    window.Hide();
    QApplication::processEvents();
}
BENCHMARK(BM_ProfilesPageToFrontQt)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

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
