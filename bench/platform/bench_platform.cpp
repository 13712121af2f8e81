/*
 * Times registry and INI calls of the platform layer with Google Benchmark. Three benchmarks share
 * one stored registry of 160,000 values, built on the first call to Registry() and kept until the
 * process exits; the fourth reads MSDOS.SYS from a drive of its own. Enumerating and writing use
 * the shared Platform, while the open benchmark builds a new one on the same file in every pass.
 * Writes replace an existing value and add no key, so the profile count holds in whatever order
 * the benchmarks run.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/system/Platform.h"
#include "support/SampleDrive.h"
#include "support/TempDrive.h"

namespace {

namespace fs = std::filesystem;

constexpr int kProfiles = 10000;
constexpr const char* kProfilesKey = "Software\\Program Settings\\Tarvik 95\\Profiles";
constexpr std::array<const char*, 16> kOptions = {
    "BootDelay", "BootWarn", "BootSafe",        "BootWin", "BootGUI",       "DoubleBuffer", "BootKeys",  "DBLSpace",
    "BootMenu",  "DRVSpace", "BootMenuDefault", "LoadTop", "BootMenuDelay", "Logo",         "BootMulti", "Network"};

// Opens the key, creating it if absent, and closes it on each call, so a timed write includes
// both. The size counts the terminating null: "1" goes in as 2 bytes.
void SetText(platform::Platform& platform, const std::string& path, const char* name, const std::string& value) {
    win::HKEY key = nullptr;
    // A value not set makes the reads that follow miss it, which they report.
    (void)platform.RegCreateKeyExA(win::HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, win::KEY_WRITE, nullptr, &key,
                                   nullptr);
    (void)platform.RegSetValueExA(key, name, 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(value.c_str()),
                                  static_cast<win::DWORD>(value.size() + 1));
    platform.RegCloseKey(key);
}

// Ten thousand profiles of sixteen values, stored through the registry
// functions. They are written where flushing costs nothing (/dev/shm when
// there is one) and the finished file is then moved to the disk under test.
struct Stored {
    testsupport::TempDrive temp;
    // Declared after temp, so it is destroyed first, while the drive holding its registry file
    // still exists.
    std::unique_ptr<platform::Platform> platform;

    Stored() {
        const fs::path shm = "/dev/shm";
        // The process id keeps two simultaneous runs out of each other's folder.
        const fs::path scratch =
            fs::is_directory(shm) ? shm / ("tarvik-bench-" + std::to_string(getpid())) : temp.Root() / "scratch";
        fs::create_directories(scratch);
        {
            auto config = temp.Config();
            config.registryFile = scratch / "registry.db";
            // The enclosing block ends the builder's life before the copy, so the file is copied
            // only after its Platform is gone.
            platform::Platform builder(std::move(config));
            for (int p = 0; p < kProfiles; ++p) {
                const std::string path = std::string(kProfilesKey) + "\\Profile " + std::to_string(p);
                for (const char* option : kOptions) SetText(builder, path, option, "1");
            }
        }
        fs::copy_file(scratch / "registry.db", temp.RegistryFile(), fs::copy_options::overwrite_existing);
        fs::remove_all(scratch);
        platform = std::make_unique<platform::Platform>(temp.Config());
    }
};

Stored& Registry() {
    static Stored stored;
    return stored;
}

void BM_EnumerateProfileNames(benchmark::State& state) {
    platform::Platform& platform = *Registry().platform;
    std::size_t names = 0;
    for (auto _ : state) {
        win::HKEY key = nullptr;
        // A failed open fails the first enumeration, and the count tells it.
        (void)platform.RegOpenKeyExA(win::HKEY_CURRENT_USER, kProfilesKey, 0, win::KEY_READ, &key);
        names = 0;
        for (win::DWORD index = 0;; ++index) {
            std::array<char, 256> name;
            name.fill(' ');
            // Set anew for each name, because the call replaces it with the length found: left at
            // 9 after "Profile 0", it would be too small for the next name and its null.
            win::DWORD length = name.size();
            if (platform.RegEnumKeyExA(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != 0)
                break;
            ++names;
        }
        platform.RegCloseKey(key);
    }
    // The count restarts at 0 in each pass, so this judges the last one; an early failure ends the
    // inner loop too and shows as a short count.
    if (names != kProfiles) state.SkipWithError("not all profiles were listed");
}
BENCHMARK(BM_EnumerateProfileNames)->Unit(benchmark::kMillisecond);

void BM_WriteOneProfileValue(benchmark::State& state) {
    platform::Platform& platform = *Registry().platform;
    const std::string path = std::string(kProfilesKey) + "\\Profile 5000";
    int i = 0;
    // Successive values differ within a run, 1 to 99 and then 0 at i = 100, so no pass after the
    // first rewrites what is already stored.
    for (auto _ : state) SetText(platform, path, "BootDelay", std::to_string(++i % 100));
}
BENCHMARK(BM_WriteOneProfileValue)->Unit(benchmark::kMillisecond);

void BM_OpenTheStoredRegistry(benchmark::State& state) {
    const auto config = Registry().temp.Config();
    for (auto _ : state) {
        platform::Platform platform(config);
        benchmark::DoNotOptimize(platform.RegistryError());
    }
}
BENCHMARK(BM_OpenTheStoredRegistry)->Unit(benchmark::kMillisecond);

void BM_ReadSixteenOptions(benchmark::State& state) {
    testsupport::TempDrive temp;
    temp.WriteFile("MSDOS.SYS", testsupport::SampleMsdosSys());  // read key by key as the program does
    temp.SetDosAttributes("MSDOS.SYS", win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM);
    const platform::Platform platform(temp.Config());
    std::array<char, 255> buffer;
    for (auto _ : state) {
        for (const char* option : kOptions) {
            benchmark::DoNotOptimize(platform.GetPrivateProfileStringA("Options", option, "#", buffer.data(),
                                                                       buffer.size(), "C:\\MSDOS.SYS"));
        }
    }
}
BENCHMARK(BM_ReadSixteenOptions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
