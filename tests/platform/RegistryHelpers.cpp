#include "RegistryHelpers.h"

#include <array>

namespace registrytest {

win::LONG SetText(platform::Platform& platform, win::HKEY root, const std::string& path, const std::string& name,
                  const std::string& value) {
    win::HKEY key = nullptr;
    win::LONG result = platform.RegCreateKeyExA(root, path.c_str(), 0, nullptr, win::REG_OPTION_NON_VOLATILE,
                                                win::KEY_WRITE, nullptr, &key, nullptr);
    if (result != win::ERROR_SUCCESS) return result;
    result = platform.RegSetValueExA(key, name.c_str(), 0, win::REG_SZ,
                                     reinterpret_cast<const win::BYTE*>(value.c_str()),
                                     static_cast<win::DWORD>(value.size() + 1));
    platform.RegCloseKey(key);
    return result;
}

std::optional<std::string> GetText(platform::Platform& platform, win::HKEY root, const std::string& path,
                                   const std::string& name) {
    win::HKEY key = nullptr;
    if (platform.RegOpenKeyExA(root, path.c_str(), 0, win::KEY_QUERY_VALUE, &key) != win::ERROR_SUCCESS)
        return std::nullopt;
    win::DWORD size = 0;
    std::optional<std::string> text;
    if (platform.RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, &size) == win::ERROR_SUCCESS &&
        size > 0) {
        std::string buffer(size, '\0');
        if (platform.RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                      reinterpret_cast<win::BYTE*>(buffer.data()), &size) == win::ERROR_SUCCESS)
            text = buffer.substr(0, size - 1);
    }
    platform.RegCloseKey(key);
    return text;
}

std::vector<std::string> Subkeys(platform::Platform& platform, win::HKEY root, const std::string& path) {
    std::vector<std::string> names;
    win::HKEY key = nullptr;
    if (platform.RegOpenKeyExA(root, path.c_str(), 0, win::KEY_READ, &key) != win::ERROR_SUCCESS) return names;
    for (win::DWORD index = 0;; ++index) {
        std::array<char, 256> name{};
        win::DWORD length = name.size();
        if (platform.RegEnumKeyExA(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            win::ERROR_SUCCESS)
            break;
        names.emplace_back(name.data(), length);
    }
    platform.RegCloseKey(key);
    return names;
}

}  // namespace registrytest
