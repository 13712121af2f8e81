// One Apply, one load of the main window and one pointer move over it,
// headless, on a real drive folder and a real registry file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Main.h"
#include "app/Application.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "platform/Platform.h"
#include "support/DiskImages.h"
#include "support/SampleDrive.h"
#include "support/ScriptedDisplay.h"
#include "support/TempDrive.h"

namespace {

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

// A drive C with MSDOS.SYS, a registry past the first run, and the person.
struct Setting {
    Setting() {
        temp.WriteFile("MSDOS.SYS", testsupport::SampleMsdosSys());
        temp.SetDosAttributes("MSDOS.SYS", kSystemAttributes);
        platform = std::make_unique<platform::Platform>(temp.Config());
        run::Program first(*platform, display);
        first.Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
        first.Store().WriteStoreValue("Tarvik 95", "Settings", "Top", "1200");
        first.Store().WriteStoreValue("Tarvik 95", "Settings", "Left", "900");
    }
    testsupport::TempDrive temp;
    testsupport::ScriptedDisplay display;
    std::unique_ptr<platform::Platform> platform;
};

// The same drive C as a FAT16 hard disk image, made with mtools.
struct ImageSetting {
    ImageSetting() : image(testsupport::ImageKind::Fat16Disk) {
        image.Put("MSDOS.SYS", testsupport::SampleMsdosSys(), kSystemAttributes);
        platform::Platform first(Config());
        testsupport::ScriptedDisplay display;
        run::Program program(first, display);
        program.Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    }
    platform::PlatformConfig Config() const {
        platform::PlatformConfig config = temp.Config();
        config.drives.MapImage('C', image.File());
        return config;
    }
    testsupport::TempDrive temp;
    testsupport::DiskImage image;
};

// A start's window load and one Apply, with a platform of its own as each
// start has, on a folder drive (0) and on a disk image drive (1).
void BM_StartLoadAndApply(benchmark::State& state) {
    Setting folder;
    ImageSetting image;
    const platform::PlatformConfig config = state.range(0) == 0 ? folder.temp.Config() : image.Config();
    for (auto _ : state) {
        platform::Platform platform(config);
        testsupport::ScriptedDisplay display;
        app::Application application(platform, display);
        app::Main(application);
        auto& window = application.frmTarvik();
        (void)window.tabTarvik.UserSelectTab(0);
        window.chkBootSafe.UserClick();
        window.cmdApply.UserClick();
        if (window.cmdApply.Enabled()) state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_StartLoadAndApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window load alone, each with a platform of its own.
void BM_StartLoad(benchmark::State& state) {
    Setting folder;
    ImageSetting image;
    const platform::PlatformConfig config = state.range(0) == 0 ? folder.temp.Config() : image.Config();
    for (auto _ : state) {
        platform::Platform platform(config);
        testsupport::ScriptedDisplay display;
        app::Application application(platform, display);
        benchmark::DoNotOptimize(&application.frmTarvik());
    }
}
BENCHMARK(BM_StartLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole Apply: a new MSDOS.SYS written beside the old one and flushed,
// MSDOS.OLD kept, attributes set, then the swap.
void BM_Apply(benchmark::State& state) {
    Setting setting;
    app::Application application(*setting.platform, setting.display);
    app::Main(application);
    auto& window = application.frmTarvik();
    for (auto _ : state) {
        window.chkBootSafe.UserClick();
        window.cmdApply.UserClick();
        if (window.cmdApply.Enabled()) state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_Apply)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's load at start-up: every control made, the settings read from
// the registry, MSDOS.SYS read into the controls and the boot-menu list
// filled.
void BM_WindowLoad(benchmark::State& state) {
    Setting setting;
    for (auto _ : state) {
        app::Application application(*setting.platform, setting.display);
        benchmark::DoNotOptimize(&application.frmTarvik());
    }
}
BENCHMARK(BM_WindowLoad)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The reading of MSDOS.SYS alone, into a window already loaded.
void BM_LoadMsdosSys(benchmark::State& state) {
    Setting setting;
    app::Application application(*setting.platform, setting.display);
    auto& window = application.frmTarvik();
    for (auto _ : state) {
        window.lblBootMenuDefault.SetCaption("9");  // so every run changes something
        benchmark::DoNotOptimize(window.LoadMsdosSys(windows::UnshownValue::ShowsTheDefault));
        window.FillBootMenuOptions();
    }
}
BENCHMARK(BM_LoadMsdosSys)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// One pointer move over a bound control through to the help panel's two
// captions: the moves go back and forth between two check boxes, so each
// one puts a new title and text in place.
void BM_InstantHelpPointerMove(benchmark::State& state) {
    Setting setting;
    app::Application application(*setting.platform, setting.display);
    app::Main(application);
    auto& window = application.frmTarvik();
    tk::CheckBox* boxes[] = {&window.chkBootMenu, &window.chkBootKeys};
    std::size_t next = 0;
    for (auto _ : state) {
        boxes[next]->UserPointAt();
        next ^= 1;
    }
    benchmark::DoNotOptimize(window.lblInstantHelp.Caption());
    if (window.lblInstantHelpTitle.Caption().rfind("Boot", 0) != 0) state.SkipWithError("no help shown");
}
BENCHMARK(BM_InstantHelpPointerMove)->Unit(benchmark::kNanosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
