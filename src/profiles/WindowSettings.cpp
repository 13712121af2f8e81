#include "profiles/WindowSettings.h"

namespace profiles {
namespace {

const char* const kSettings = "Settings";
const char* const kShowInstantHelp = "Show Instant Help";

}  // namespace

WindowSettings ReadWindowSettings(const SettingsStore& store, const std::string& application) {
    const WindowSettings defaults;
    WindowSettings settings;
    settings.top = store.ReadStoreValue(application, kSettings, "Top", defaults.top);
    settings.left = store.ReadStoreValue(application, kSettings, "Left", defaults.left);
    settings.bootDrive = store.ReadStoreValue(application, kSettings, "Boot Drive", defaults.bootDrive);
    settings.showInstantHelp = store.ReadStoreValue(application, kSettings, kShowInstantHelp, defaults.showInstantHelp);
    return settings;
}

void SaveWindowSettings(SettingsStore& store, const std::string& application, const WindowSettings& settings) {
    // A failure has been told; the window closes all the same.
    (void)store.WriteStoreValue(application, kSettings, "Top", settings.top);
    (void)store.WriteStoreValue(application, kSettings, "Left", settings.left);
    (void)store.WriteStoreValue(application, kSettings, "Boot Drive", settings.bootDrive);
    SaveShowInstantHelp(store, application, settings.showInstantHelp);
}

void SaveShowInstantHelp(SettingsStore& store, const std::string& application, const std::string& value) {
    (void)store.WriteStoreValue(application, kSettings, kShowInstantHelp, value);
}

}  // namespace profiles
