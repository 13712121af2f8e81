#include "profiles/FirstRun.h"

namespace profiles {
namespace {

const char* const kFirstRun = "First Run";

}  // namespace

bool IsFirstRun(const SettingsStore& store, const std::string& application, const std::string& commandLine) {
    std::string text = store.ReadStoreValue(application, kSettingsSection, kFirstRun, "Yes");
    if (text.empty()) text = "Yes";
    if (commandLine == "/OJ") text = "Yes";
    return text == "Yes";
}

void RecordFirstRunOver(SettingsStore& store, const std::string& application) {
    // Recorded already on every start after the first: writing it again
    // would cost a flushed transaction before the window shows.
    if (store.ReadStoreValue(application, kSettingsSection, kFirstRun, "") == "No") return;
    store.WriteStoreValue(application, kSettingsSection, kFirstRun, "No");
}

void StoreFirstRunChoice(SettingsStore& store, const std::string& application, const std::string& bootDrive) {
    RecordFirstRunOver(store, application);
    store.WriteStoreValue(application, kSettingsSection, kBootDriveValue, bootDrive);
}

}  // namespace profiles
