// The Profiles page with many stored profiles, headless: the page brought to
// the front (the list refilled from the registry), and the report of one
// profile built from the store, alone and as its dialog loads.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/Main.h"
#include "platform/system/Platform.h"
#include "profiles/ProfileReport.h"
#include "profiles/Profiles.h"
#include "run/Program.h"
#include "support/SampleDrive.h"
#include "support/ScriptedDisplay.h"
#include "support/TempDrive.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace {

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;
constexpr int kProfilesTab = 4;

// A drive C with MSDOS.SYS, a registry past the first run holding `count`
// profiles, and the main window shown.
struct Setting {
    explicit Setting(int count) {
        temp.WriteFile("MSDOS.SYS", testsupport::SampleMsdosSys());
        temp.SetDosAttributes("MSDOS.SYS", kSystemAttributes);
        platform = std::make_unique<platform::Platform>(temp.Config());
        application = std::make_unique<app::Application>(*platform, display);
        auto& program = application->GetProgram();
        (void)program.Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
        app::Main(*application);
        // The list needs only the names: one value each keeps the seeding
        // short. The names come in no order, as a user saves them.
        for (int i = 0; i < count; ++i) {
            const std::string name = "Profile " + std::to_string((i * 7919) % count);
            (void)program.Store().WriteStoreValue("Tarvik 95", profiles::ProfileSection(name), "BootGUI", "1");
        }
        // The one the report describes, saved from the window as a user saves.
        (void)profiles::SaveProfile(program.Store(), "Tarvik 95", "Profile 1", window().ShownValues());
    }
    // One setting for each count, made on first use: 10,000 profiles take a
    // while to store.
    static Setting& For(int count) {
        static std::map<int, std::unique_ptr<Setting>> settings;
        auto& setting = settings[count];
        if (!setting) setting = std::make_unique<Setting>(count);
        return *setting;
    }
    windows::frmTarvik& window() { return application->frmTarvik(); }

    testsupport::TempDrive temp;
    testsupport::ScriptedDisplay display;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<app::Application> application;
};

void BM_ProfilesPageToFront(benchmark::State& state) {
    Setting& setting = Setting::For(static_cast<int>(state.range(0)));
    auto& window = setting.window();
    for (auto _ : state) {
        window.tabTarvik.UserSelectTab(0);
        window.tabTarvik.UserSelectTab(kProfilesTab);
    }
    if (window.lstProfiles.ListCount() != state.range(0)) state.SkipWithError("the list lacks profiles");
}
BENCHMARK(BM_ProfilesPageToFront)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 23 lines, each read from the registry, the LOGO.SYS test on C:.
void BM_ProfileReport(benchmark::State& state) {
    Setting& setting = Setting::For(static_cast<int>(state.range(0)));
    auto& program = setting.application->GetProgram();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            profiles::ProfileReport(program.Store(), program.GetPlatform().Files(), "Tarvik 95", "Profile 1", 'C'));
    }
}
BENCHMARK(BM_ProfileReport)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The report dialog made and loaded, then unloaded; a fixed count, since
// every unloaded window is kept until its slot goes.
void BM_ProfileReportDialog(benchmark::State& state) {
    auto& window = Setting::For(10).window();
    window.tabTarvik.UserSelectTab(0);
    window.tabTarvik.UserSelectTab(kProfilesTab);
    window.lstProfiles.UserSelect(1);
    if (window.lstProfiles.Text() != "Profile 1") state.SkipWithError("Profile 1 not selected");
    for (auto _ : state) {
        auto& report = window.frmDisplayProfile();
        if (report.lstProfileSettings.ListCount() != 23) state.SkipWithError("not 23 entries");
        report.UnloadForm();
    }
}
BENCHMARK(BM_ProfileReportDialog)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
