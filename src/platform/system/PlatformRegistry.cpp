// The registry functions, as Windows names them, on the registry database.
#include "platform/system/Platform.h"
#include "platform/registry/Registry.h"

namespace platform {

win::LONG Platform::RegOpenKeyExA(win::HKEY key, const char* subKey, win::DWORD /*options*/, win::REGSAM access,
                                  win::HKEY* result) {
    return registry_->OpenKey(key, subKey, access, result);
}

win::LONG Platform::RegCreateKeyExA(win::HKEY key, const char* subKey, win::DWORD /*reserved*/, char* /*keyClass*/,
                                    win::DWORD /*options*/, win::REGSAM access, void* /*security*/, win::HKEY* result,
                                    win::DWORD* disposition) {
    return registry_->CreateKey(key, subKey, access, result, disposition);
}

win::LONG Platform::RegSetValueExA(win::HKEY key, const char* valueName, win::DWORD /*reserved*/, win::DWORD type,
                                   const win::BYTE* data, win::DWORD dataSize) {
    return registry_->SetValue(key, valueName, type, data, dataSize);
}

win::LONG Platform::RegQueryValueExA(win::HKEY key, const char* valueName, win::DWORD* reserved, win::DWORD* type,
                                     win::BYTE* data, win::DWORD* dataSize) {
    if (reserved != nullptr) return win::ERROR_INVALID_PARAMETER;
    return registry_->QueryValue(key, valueName, type, data, dataSize);
}

// No key has a class, so a class buffer always comes back empty.
win::LONG Platform::RegEnumKeyExA(win::HKEY key, win::DWORD index, char* name, win::DWORD* nameLength,
                                  win::DWORD* reserved, char* keyClass, win::DWORD* classLength,
                                  win::FILETIME* lastWriteTime) {
    if (reserved != nullptr) return win::ERROR_INVALID_PARAMETER;
    const win::LONG result = registry_->EnumKey(key, index, name, nameLength, lastWriteTime);
    if (result == win::ERROR_SUCCESS && classLength != nullptr) {
        if (keyClass != nullptr && *classLength > 0) keyClass[0] = '\0';
        *classLength = 0;
    }
    return result;
}

win::LONG Platform::RegDeleteKeyA(win::HKEY key, const char* subKey) { return registry_->DeleteKey(key, subKey); }

win::LONG Platform::RegCloseKey(win::HKEY key) { return registry_->CloseKey(key); }

win::LONG Platform::BeginRegistryBatch() { return registry_->BeginBatch(); }

win::LONG Platform::EndRegistryBatch(bool keep) { return registry_->EndBatch(keep); }

}  // namespace platform
