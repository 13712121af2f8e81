// tarvik95_bench_seed REGISTRY: records in the registry database that the
// first run is over and that the boot drive is C, as a user's second start
// finds it.
#include <cstdio>
#include <string>

#include "platform/system/Platform.h"
#include "profiles/SettingsStore.h"
#include "toolkit/Display.h"

namespace {

// Nobody to ask: the store reports a failure in a message box, told here.
class ConsoleDisplay : public tk::Display {
public:
    ConsoleDisplay() : Display("Tarvik 95") {}

protected:
    int ShowMessageBox(const std::string& text, int, const std::string&) override {
        std::fprintf(stderr, "tarvik95_bench_seed: %s\n", text.c_str());
        failed = true;
        return tk::vbOK;
    }
    void SoundBeep() override {}
    void RunPendingEvents() override {}
    tk::Twips ScreenWidthTwips() const override { return 1024 * 15; }
    tk::Twips ScreenHeightTwips() const override { return 768 * 15; }
    void RunModal(tk::Form&) override {}

public:
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvik95_bench_seed REGISTRY\n");
        return 2;
    }
    platform::PlatformConfig config;
    config.registryFile = argv[1];
    platform::Platform platform(std::move(config));
    ConsoleDisplay display;
    profiles::SettingsStore store(platform, display);
    (void)store.WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    (void)store.WriteStoreValue("Tarvik 95", "Settings", "Boot Drive", "C");
    return display.failed ? 1 : 0;
}
