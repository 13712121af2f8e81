// The Profiles page of the shown main window brought to the front on the Qt
// peers (offscreen), with up to 10,000 stored profiles: the list refilled
// from the registry and shown by its widget, then drawn once.
#include <benchmark/benchmark.h>

#include <QListWidget>
#include <string>

#include "QtBench.h"
#include "profiles/Profiles.h"
#include "qt/PeerSupport.h"

namespace {

constexpr int kProfilesTab = 4;

void BM_ProfilesPageToFrontQt(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    qtbench::ShownMainWindow shown([count](profiles::SettingsStore& store) {
        for (int i = 0; i < count; ++i) {
            const std::string name = "Profile " + std::to_string((i * 7919) % count);
            (void)store.WriteStoreValue("Tarvik 95", profiles::ProfileSection(name), "BootGUI", "1");
        }
    });
    auto& window = shown.Window();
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
}
BENCHMARK(BM_ProfilesPageToFrontQt)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
