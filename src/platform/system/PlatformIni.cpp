// GetPrivateProfileStringA and WritePrivateProfileStringA on DOS paths.
#include "platform/base/Encoding.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Platform.h"

namespace platform {
namespace {

// What could not be read back as written is refused rather than written.
bool Writable(const char* section, const char* key, const char* value) {
    return ini::IsSectionName(section) && (key == nullptr || ini::IsKeyName(key)) &&
           (value == nullptr || ini::IsValue(value));
}

}  // namespace

ProfileSnapshot Platform::ReadProfileSnapshot(const char* fileName) const {
    if (fileName == nullptr) return ProfileSnapshot();
    return ProfileSnapshot(files_.ReadAll(AnsiToUtf8(fileName)));
}

// Every call reads the file afresh, through a snapshot of its own.
win::DWORD Platform::GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                              char* buffer, win::DWORD size, const char* fileName) const {
    return ReadProfileSnapshot(fileName).GetPrivateProfileStringA(section, key, defaultValue, buffer, size);
}

// The file is replaced as a whole, so it is either the old or the new one.
win::BOOL Platform::WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                               const char* fileName) {
    if (section == nullptr && key == nullptr && value == nullptr) return 1;  // nothing is cached
    if (section == nullptr || fileName == nullptr || !Writable(section, key, value)) return 0;
    const std::string path = AnsiToUtf8(fileName);
    if (!files_.Resolve(path)) return 0;
    std::string text;
    if (files_.Exists(path)) {
        auto old = files_.ReadAll(path);
        if (!old) return 0;
        text = std::move(*old);
    } else if (key == nullptr || value == nullptr) {
        return 1;  // nothing to delete
    }
    if (key == nullptr) text = ini::DeleteSection(text, section);
    else if (value == nullptr) text = ini::DeleteKey(text, section, key);
    else text = ini::SetValue(text, section, key, value);
    return files_.WriteAllAtomically(path, text) ? 1 : 0;
}

}  // namespace platform
