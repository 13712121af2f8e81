#include "profiles/FirstRun.h"

namespace profiles {
namespace {

const char* const kSettings = "Settings";
const char* const kFirstRun = "First Run";

}  // namespace

bool IsFirstRun(const SettingsStore& store, const std::string& application, const std::string& commandLine) {
    std::string text = store.ReadStoreValue(application, kSettings, kFirstRun, "Yes");
    if (text.empty()) text = "Yes";
    if (commandLine == "/OJ") text = "Yes";
    return text == "Yes";
}

void RecordFirstRunOver(SettingsStore& store, const std::string& application) {
    store.WriteStoreValue(application, kSettings, kFirstRun, "No");
}

void StoreFirstRunChoice(SettingsStore& store, const std::string& application, const std::string& bootDrive) {
    RecordFirstRunOver(store, application);
    store.WriteStoreValue(application, kSettings, "Boot Drive", bootDrive);
}

}  // namespace profiles
