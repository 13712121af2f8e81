// One Apply, one load of the main window and one pointer move over it,
// headless, on a real drive folder and a real registry file; beside them,
// in the same run, what they are measured against: the same file steps
// done directly, and reading MSDOS.SYS once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/Main.h"
#include "app/Application.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "platform/system/Platform.h"
#include "platform/images/QemuExport.h"
#include "support/DiskImages.h"
#include "support/QemuImages.h"
#include "support/SampleDrive.h"
#include "support/ScriptedDisplay.h"
#include "support/TempDrive.h"

namespace {

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

// A drive C with MSDOS.SYS, a registry past the first run, and the person.
struct Setting {
    explicit Setting(const std::string& msdosSys = testsupport::SampleMsdosSys()) {
        temp.WriteFile("MSDOS.SYS", msdosSys);
        temp.SetDosAttributes("MSDOS.SYS", kSystemAttributes);
        platform = std::make_unique<platform::Platform>(temp.Config());
        run::Program first(*platform, display);
        (void)first.Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
        (void)first.Store().WriteStoreValue("Tarvik 95", "Settings", "Top", "1200");
        (void)first.Store().WriteStoreValue("Tarvik 95", "Settings", "Left", "900");
    }
    testsupport::TempDrive temp;
    testsupport::ScriptedDisplay display;
    std::unique_ptr<platform::Platform> platform;
};

// The same drive C as a FAT16 hard disk image, made with mtools, raw or
// converted to QCOW2 (opened through QEMU's daemon).
struct ImageSetting {
    explicit ImageSetting(bool qcow2 = false) : image(testsupport::ImageKind::Fat16Disk) {
        image.Put("MSDOS.SYS", testsupport::SampleMsdosSys(), kSystemAttributes);
        if (qcow2) converted.emplace(image, testsupport::WritableQemuFormats().front());
        platform::Platform first(Config());
        testsupport::ScriptedDisplay display;
        run::Program program(first, display);
        (void)program.Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    }
    platform::PlatformConfig Config() const {
        platform::PlatformConfig config = temp.Config();
        config.drives.MapImage('C', converted ? converted->File() : image.File());
        return config;
    }
    testsupport::TempDrive temp;
    testsupport::DiskImage image;
    std::optional<testsupport::QemuImage> converted;
};

// Drive C of a start: a folder (0), a raw disk image (1) or the same disk
// as QCOW2 (2), only that one made.
class StartDrive {
public:
    explicit StartDrive(std::int64_t kind) {
        if (kind == 0) folder_.emplace();
        else image_.emplace(kind == 2);
    }
    platform::PlatformConfig Config() const { return folder_ ? folder_->temp.Config() : image_->Config(); }

private:
    std::optional<Setting> folder_;
    std::optional<ImageSetting> image_;
};

// A start's window load and one Apply, with a platform of its own as each
// start has, on a folder drive (0) and on a disk image drive (1).
void BM_StartLoadAndApply(benchmark::State& state) {
    const StartDrive drive(state.range(0));
    const platform::PlatformConfig config = drive.Config();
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
BENCHMARK(BM_StartLoadAndApply)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window load alone, each with a platform of its own.
void BM_StartLoad(benchmark::State& state) {
    const StartDrive drive(state.range(0));
    const platform::PlatformConfig config = drive.Config();
    for (auto _ : state) {
        platform::Platform platform(config);
        testsupport::ScriptedDisplay display;
        app::Application application(platform, display);
        benchmark::DoNotOptimize(&application.frmTarvik());
    }
}
BENCHMARK(BM_StartLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a QCOW2 image adds to a start: qemu-storage-daemon started, its
// FUSE export mounted, and both ended again.
void BM_QemuDaemonStartAndStop(benchmark::State& state) {
    const ImageSetting setting(true);
    const auto format = platform::qemu::Recognise(std::string("QFI\xfb\0\0\0\3", 8));
    for (auto _ : state) {
        std::string why;
        auto shown = platform::qemu::Export::Open(setting.converted->File(), *format, false, why);
        if (!shown) state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_QemuDaemonStartAndStop)->Unit(benchmark::kMillisecond)->UseRealTime();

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

void Check(benchmark::State& state, bool done, const char* step) {
    if (!done) state.SkipWithError(step);
}

void ReadWhole(benchmark::State& state, const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(state, fd >= 0, "open");
    struct stat info {};
    ::fstat(fd, &info);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    Check(state, ::read(fd, bytes.data(), bytes.size()) == info.st_size, "read");
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
}

void WriteFlushed(benchmark::State& state, const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    Check(state,
          fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0 && ::close(fd) == 0,
          "write");
}

void RenameFlushed(benchmark::State& state, const std::string& from, const std::string& to, const std::string& folder) {
    Check(state, ::rename(from.c_str(), to.c_str()) == 0, "rename");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Check(state, fd >= 0 && ::fsync(fd) == 0 && ::close(fd) == 0, "folder flush");
}

// What BM_Apply's write does to the disk, done directly: both files read,
// the new file and the copy written and flushed, the new file marked
// read-only, hidden and system, the two renames, each followed by the
// folder's flush.
struct DirectSteps {
    explicit DirectSteps(const Setting& setting)
        : folder(setting.temp.DriveFolder().string()),
          sys(folder + "/MSDOS.SYS"),
          old(folder + "/MSDOS.OLD"),
          tmp(folder + "/MSDOS.$$$"),
          oldTmp(folder + "/MSDOS.$$O"),
          fresh(testsupport::SampleMsdosSys()) {
        std::FILE* first = std::fopen(old.c_str(), "wb");
        std::fputs("[Options]\r\n", first);
        std::fclose(first);
    }
    void Run(benchmark::State& state) const {
        ReadWhole(state, sys);
        ReadWhole(state, old);
        WriteFlushed(state, tmp, fresh);
        Check(state, ::setxattr(tmp.c_str(), "user.DOSATTRIB", "0x7", 3, 0) == 0 && ::chmod(tmp.c_str(), 0444) == 0,
              "attributes");
        WriteFlushed(state, oldTmp, fresh);
        RenameFlushed(state, oldTmp, old, folder);
        RenameFlushed(state, tmp, sys, folder);
    }
    std::string folder, sys, old, tmp, oldTmp, fresh;
};

void BM_ApplyStepsDirectly(benchmark::State& state) {
    Setting setting;
    const DirectSteps steps(setting);
    for (auto _ : state) steps.Run(state);
}
BENCHMARK(BM_ApplyStepsDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

// One Apply and then the same steps done directly, turn about, each timed
// on its own, so that both see the same disk and the same load: the
// counter `ratio` is Apply's time over the direct steps' time.
void BM_ApplyOverDirectSteps(benchmark::State& state) {
    Setting setting;
    Setting directDrive;
    const DirectSteps steps(directDrive);
    app::Application application(*setting.platform, setting.display);
    app::Main(application);
    auto& window = application.frmTarvik();
    using Clock = std::chrono::steady_clock;
    Clock::duration applying{}, directly{};
    bool applyFirst = true;
    const auto apply = [&] {
        const auto start = Clock::now();
        window.chkBootSafe.UserClick();
        window.cmdApply.UserClick();
        applying += Clock::now() - start;
        if (window.cmdApply.Enabled()) state.SkipWithError("the write failed");
    };
    const auto direct = [&] {
        const auto start = Clock::now();
        steps.Run(state);
        directly += Clock::now() - start;
    };
    // Each goes first every other turn, so that neither always meets the
    // disk as the other left it.
    for (auto _ : state) {
        if (applyFirst) {
            apply();
            direct();
        } else {
            direct();
            apply();
        }
        applyFirst = !applyFirst;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["apply_ms"] = std::chrono::duration<double, std::milli>(applying).count() / n;
    state.counters["direct_ms"] = std::chrono::duration<double, std::milli>(directly).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(applying) / std::chrono::duration<double>(directly);
}
BENCHMARK(BM_ApplyOverDirectSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// An MSDOS.SYS of about `size` bytes: the sample's sections and keys, then
// lines up to the size, all inside [Options]: comment lines like the
// writer's trailer, or (with `keys`) keys the program does not read.
std::string MsdosSysOfSize(std::size_t size, bool keys) {
    std::string text = testsupport::SampleMsdosSys();
    text = text.substr(0, text.find(";The following"));
    for (std::size_t n = 0; text.size() < size; ++n) {
        char line[96];
        if (keys) std::snprintf(line, sizeof line, "Unread%08zu=%060zu\r\n", n, n);
        else std::snprintf(line, sizeof line, ";%069zu\r\n", n);
        text += line;
    }
    return text;
}

// The window's load on MSDOS.SYS of 1 KB to 10 MB (argument 1: its lines
// are comments, or keys).
void BM_WindowLoadOfSize(benchmark::State& state) {
    Setting setting(MsdosSysOfSize(static_cast<std::size_t>(state.range(0)), state.range(1) != 0));
    for (auto _ : state) {
        app::Application application(*setting.platform, setting.display);
        benchmark::DoNotOptimize(&application.frmTarvik());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Reading the same file once, and nothing else.
void BM_ReadMsdosSysOnceOfSize(benchmark::State& state) {
    Setting setting(MsdosSysOfSize(static_cast<std::size_t>(state.range(0)), state.range(1) != 0));
    const std::string sys = (setting.temp.DriveFolder() / "MSDOS.SYS").string();
    for (auto _ : state) ReadWhole(state, sys);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int keys : {0, 1})
        for (long size : {1L << 10, 100L << 10, 1L << 20, 10L << 20}) b->Args({size, keys});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}
BENCHMARK(BM_WindowLoadOfSize)->Apply(Sizes);
BENCHMARK(BM_ReadMsdosSysOnceOfSize)->Apply(Sizes);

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
