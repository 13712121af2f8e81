#include "profiles/WindowSettings.h"

namespace profiles {
namespace {

const char* const kShowInstantHelp = "Show Instant Help";

}  // namespace

WindowSettings ReadWindowSettings(const SettingsStore& store, const std::string& application) {
    const WindowSettings defaults;
    WindowSettings settings;
    settings.top = store.ReadStoreValue(application, kSettingsSection, "Top", defaults.top);
    settings.left = store.ReadStoreValue(application, kSettingsSection, "Left", defaults.left);
    settings.bootDrive = store.ReadStoreValue(application, kSettingsSection, kBootDriveValue, defaults.bootDrive);
    settings.showInstantHelp =
        store.ReadStoreValue(application, kSettingsSection, kShowInstantHelp, defaults.showInstantHelp);
    return settings;
}

void SaveWindowSettings(SettingsStore& store, const std::string& application, const WindowSettings& settings) {
    store.WriteStoreValue(application, kSettingsSection, "Top", settings.top);
    store.WriteStoreValue(application, kSettingsSection, "Left", settings.left);
    store.WriteStoreValue(application, kSettingsSection, kBootDriveValue, settings.bootDrive);
    SaveShowInstantHelp(store, application, settings.showInstantHelp);
}

void SaveShowInstantHelp(SettingsStore& store, const std::string& application, const std::string& value) {
    store.WriteStoreValue(application, kSettingsSection, kShowInstantHelp, value);
}

}  // namespace profiles
