#include "profiles/SettingsStore.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/Encoding.h"
#include "platform/system/Platform.h"
#include "platform/system/RegistryBatch.h"
#include "toolkit/Display.h"

namespace profiles {

namespace {

using platform::AnsiToUtf8;
using platform::Utf8ToAnsi;

// Below HKEY_CURRENT_USER; every application key of the store lies here.
constexpr const char* kStoreRoot = "Software\\Program Settings";

// Registry names and data are ANSI; the program's texts are UTF-8.
std::string KeyPath(const std::string& application, const std::string& section) {
    std::string path = kStoreRoot;
    for (const std::string* part : {&application, &section}) {
        if (!part->empty()) path += "\\" + *part;
    }
    return Utf8ToAnsi(path);
}

// "Profiles\\" with an empty name would name the key of every profile;
// only a section whose every level has a name is ever deleted.
bool NamesEveryLevel(std::string_view section) {
    if (section.empty() || section.front() == '\\' || section.back() == '\\') return false;
    return section.find("\\\\") == std::string_view::npos;
}

// Closes the key when the holder goes, whichever way a function leaves.
class OpenKey {
public:
    explicit OpenKey(platform::Platform& platform) : platform_(platform) {}
    ~OpenKey() { platform_.RegCloseKey(handle_); }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    win::HKEY* Out() { return &handle_; }
    win::HKEY Get() const { return handle_; }

private:
    platform::Platform& platform_;
    win::HKEY handle_ = nullptr;
};

std::optional<std::string> QueryString(platform::Platform& platform, win::HKEY key, const std::string& name) {
    std::vector<win::BYTE> data(256);
    for (;;) {
        win::DWORD type = win::REG_NONE;
        auto size = static_cast<win::DWORD>(data.size());
        const win::LONG result = platform.RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (result == win::ERROR_MORE_DATA && size > data.size()) {
            data.resize(size);
            continue;
        }
        if (result != win::ERROR_SUCCESS || type != win::REG_SZ) return std::nullopt;
        std::string text(reinterpret_cast<const char*>(data.data()), std::min<std::size_t>(size, data.size()));
        while (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
}

win::LONG CreateKey(platform::Platform& platform, const std::string& application, const std::string& section,
                    OpenKey& open) {
    return platform.RegCreateKeyExA(win::HKEY_CURRENT_USER, KeyPath(application, section).c_str(), 0, nullptr,
                                    win::REG_OPTION_NON_VOLATILE, win::KEY_SET_VALUE, nullptr, open.Out(), nullptr);
}

win::LONG SetString(platform::Platform& platform, win::HKEY key, const std::string& name, const std::string& text) {
    const std::string data = Utf8ToAnsi(text);
    return platform.RegSetValueExA(key, Utf8ToAnsi(name).c_str(), 0, win::REG_SZ,
                                   reinterpret_cast<const win::BYTE*>(data.c_str()),
                                   static_cast<win::DWORD>(data.size() + 1));
}

}  // namespace

SettingsStore::SettingsStore(platform::Platform& platform, tk::Display& display)
    : platform_(platform), display_(display) {}

std::string SettingsStore::ReadStoreValue(const std::string& application, const std::string& section,
                                          const std::string& key, const std::string& defaultValue) const {
    OpenKey open(platform_);
    if (platform_.RegOpenKeyExA(win::HKEY_CURRENT_USER, KeyPath(application, section).c_str(), 0, win::KEY_QUERY_VALUE,
                                open.Out()) != win::ERROR_SUCCESS)
        return defaultValue;
    auto text = QueryString(platform_, open.Get(), Utf8ToAnsi(key));
    return text ? AnsiToUtf8(*text) : defaultValue;
}

tk::Result<void> SettingsStore::WriteStoreValue(const std::string& application, const std::string& section,
                                                const std::string& key, const std::string& text) {
    OpenKey open(platform_);
    win::LONG result = CreateKey(platform_, application, section, open);
    if (result == win::ERROR_SUCCESS) result = SetString(platform_, open.Get(), key, text);
    if (result != win::ERROR_SUCCESS) return ReportFailure(result);
    return tk::Ok();
}

// One transaction: a failure part of the way keeps none of it.
tk::Result<void> SettingsStore::WriteStoreValues(const std::string& application, const std::string& section,
                                                 const std::vector<std::pair<std::string, std::string>>& values) {
    platform::RegistryBatch batch(platform_);
    OpenKey open(platform_);
    win::LONG result = batch.Started();
    if (result == win::ERROR_SUCCESS) result = CreateKey(platform_, application, section, open);
    for (std::size_t i = 0; result == win::ERROR_SUCCESS && i < values.size(); ++i)
        result = SetString(platform_, open.Get(), values[i].first, values[i].second);
    if (result == win::ERROR_SUCCESS) result = batch.Keep();
    if (result != win::ERROR_SUCCESS) return ReportFailure(result);
    return tk::Ok();
}

tk::Result<void> SettingsStore::DeleteStoreSection(const std::string& application, const std::string& section) {
    if (!NamesEveryLevel(section)) return tk::Ok();
    const win::LONG result = platform_.RegDeleteKeyA(win::HKEY_CURRENT_USER, KeyPath(application, section).c_str());
    // A section that is already gone is what the caller wanted.
    if (result != win::ERROR_SUCCESS && result != win::ERROR_FILE_NOT_FOUND) return ReportFailure(result);
    return tk::Ok();
}

std::vector<std::string> SettingsStore::EnumProfileNames() const {
    std::vector<std::string> names;
    OpenKey open(platform_);
    // A failed open leaves the handle empty; the first enumeration then fails.
    (void)platform_.RegOpenKeyExA(win::HKEY_CURRENT_USER, KeyPath(platform_.ProductName(), "Profiles").c_str(), 0,
                                  win::KEY_ENUMERATE_SUB_KEYS, open.Out());
    for (win::DWORD index = 0;; ++index) {
        std::string buffer(256, ' ');
        win::DWORD length = 256;
        win::DWORD classLength = 0;
        win::FILETIME lastWrite{};
        if (platform_.RegEnumKeyExA(open.Get(), index, buffer.data(), &length, nullptr, nullptr, &classLength,
                                    &lastWrite) != win::ERROR_SUCCESS)
            break;
        const std::string name = buffer.substr(0, std::min<std::size_t>(length, buffer.size()));
        if (name.find_first_not_of(' ') != std::string::npos) names.push_back(AnsiToUtf8(name));
    }
    return names;
}

namespace {

std::string FailureReason(const platform::Platform& platform, long errorCode) {
    switch (errorCode) {
    case win::ERROR_BADDB:
    case win::ERROR_REGISTRY_CORRUPT:
        return platform.RegistryError().empty() ? "The settings database is damaged."
                                                : "The settings database is damaged: " + platform.RegistryError();
    case win::ERROR_ACCESS_DENIED:
    case win::ERROR_CANTWRITE: return "The settings database cannot be written to.";
    case 0: return {};
    default: return "The settings database reported error " + std::to_string(errorCode) + ".";
    }
}

}  // namespace

// Once per run: a store that cannot be written fails at every later write
// too, and one box says all there is to say.
tk::Error SettingsStore::ReportFailure(long errorCode) {
    const std::string what = "The settings of " + platform_.ProductName() + " could not be saved.";
    const std::string reason = FailureReason(platform_, errorCode);
    if (!failureReported_) display_.MsgBox(reason.empty() ? what : what + "\r\n\r\n" + reason, tk::vbCritical);
    failureReported_ = true;
    return tk::Fail(reason.empty() ? what : what + " " + reason);
}

}  // namespace profiles
