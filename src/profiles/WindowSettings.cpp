#include "profiles/WindowSettings.h"

namespace profiles {
namespace {

const char* const kSettings = "Settings";

}  // namespace

WindowSettings ReadWindowSettings(const SettingsStore& store, const std::string& application) {
    const WindowSettings defaults;
    WindowSettings settings;
    settings.top = store.ReadStoreValue(application, kSettings, "Top", defaults.top);
    settings.left = store.ReadStoreValue(application, kSettings, "Left", defaults.left);
    settings.bootDrive = store.ReadStoreValue(application, kSettings, "Boot Drive", defaults.bootDrive);
    settings.showInstantHelp = store.ReadStoreValue(application, kSettings, "Show Instant Help", defaults.showInstantHelp);
    return settings;
}

void SaveWindowSettings(SettingsStore& store, const std::string& application, const WindowSettings& settings) {
    store.WriteStoreValue(application, kSettings, "Top", settings.top);
    store.WriteStoreValue(application, kSettings, "Left", settings.left);
    store.WriteStoreValue(application, kSettings, "Boot Drive", settings.bootDrive);
    store.WriteStoreValue(application, kSettings, "Show Instant Help", settings.showInstantHelp);
}

}  // namespace profiles
