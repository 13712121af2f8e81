#include "profiles/Profiles.h"

#include "msdossys/OptionsTable.h"
#include "platform/base/Encoding.h"
#include "toolkit/ClassicNumbers.h"
#include "toolkit/Display.h"

namespace profiles {

std::string ProfileSection(const std::string& name) { return "Profiles\\" + name; }

tk::Result<void> SaveProfile(SettingsStore& store, const std::string& application, const std::string& name,
                             const msdossys::MsdosSysValues& values) {
    std::vector<std::pair<std::string, std::string>> stored;
    for (std::size_t index : msdossys::kWriterOrder)
        stored.emplace_back(msdossys::kOptions[index].key, tk::Trim(values.options[index]));
    return store.WriteStoreValues(application, ProfileSection(name), stored);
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

tk::Result<ProfileDeletion> DeleteProfile(SettingsStore& store, tk::Display& display, const std::string& application,
                                          const std::string& name) {
    if (name.empty()) return ProfileDeletion::Declined;
    const std::string prompt = "Do you really want to delete the profile:\r\n\r\n\"" + name + "\"?\r\n\r\n";
    if (display.MsgBox(prompt, tk::vbYesNo + tk::vbQuestion, "Delete Profile") != tk::vbYes)
        return ProfileDeletion::Declined;
    TK_TRY(store.DeleteStoreSection(application, ProfileSection(name)));
    return ProfileDeletion::Deleted;
}

std::string ProfileNameProblem(const std::string& name) {
    if (name.find('\\') != std::string::npos) return "A profile name cannot contain \"\\\".";
    return {};
}

std::string ProfileName(const std::string& typed) { return tk::Trim(typed); }

tk::Result<std::string> GivenProfileName(const std::string& given) {
    if (auto why = platform::AnsiCannotHold(given)) return tk::Fail("the profile name cannot be stored: " + *why);
    if (given.find_first_of("\r\n") != std::string::npos)
        return tk::Fail("a profile name is one line; this one holds a line break");
    std::string name = ProfileName(given);
    if (name.empty()) return tk::Fail("a profile needs a name");
    return name;
}

}  // namespace profiles
