#include "profiles/Profiles.h"

#include "msdossys/OptionsTable.h"
#include "toolkit/ClassicNumbers.h"
#include "toolkit/Display.h"

namespace profiles {

std::string ProfileSection(const std::string& name) { return "Profiles\\" + name; }

void SaveProfile(SettingsStore& store, const std::string& application, const std::string& name,
                 const msdossys::MsdosSysValues& values) {
    std::vector<std::pair<std::string, std::string>> stored;
    for (std::size_t index : msdossys::kWriterOrder)
        stored.emplace_back(msdossys::kOptions[index].key, tk::Trim(values.options[index]));
    store.WriteStoreValues(application, ProfileSection(name), stored);
}

msdossys::MsdosSysValues ReadProfile(const SettingsStore& store, const std::string& application,
                                     const std::string& name) {
    const std::string section = ProfileSection(name);
    msdossys::MsdosSysValues values;
    for (std::size_t i = 0; i < msdossys::kOptions.size(); ++i) {
        const msdossys::Option& option = msdossys::kOptions[i];
        values.options[i] = store.ReadStoreValue(application, section, option.key, option.defaultValue);
    }
    return values;
}

void DeleteProfile(SettingsStore& store, tk::Display& display, const std::string& application,
                   const std::string& name) {
    if (name.empty()) return;
    const std::string prompt =
        "Do you really want to delete the profile:\r\n\r\n\"" + name + "\"?\r\n\r\n";
    if (display.MsgBox(prompt, tk::vbYesNo + tk::vbQuestion, "Delete Profile") != tk::vbYes) return;
    store.DeleteStoreSection(application, ProfileSection(name));
}

std::string ProfileNameProblem(const std::string& name) {
    if (name.find('\\') != std::string::npos) return "A profile name cannot contain \"\\\".";
    return {};
}

}  // namespace profiles
