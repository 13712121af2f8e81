// GetPrivateProfileStringA and WritePrivateProfileStringA on DOS paths.
#include <algorithm>
#include <cstring>

#include "platform/Encoding.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"

namespace platform {
namespace {

// Copies a text as Windows does: cut to size - 1 and always ended by NUL.
win::DWORD CopyOut(std::string_view text, char* buffer, win::DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    const auto count = static_cast<win::DWORD>(std::min<std::size_t>(text.size(), size - 1));
    if (count > 0) std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

// A list of names, each ended by NUL, the list by one more. When the buffer
// is too small the last name is cut and the count is size - 2.
win::DWORD CopyList(const std::vector<std::string>& names, char* buffer, win::DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::string list;
    for (const auto& name : names) list += name + '\0';
    if (list.size() + 1 <= size) {
        if (!list.empty()) std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<win::DWORD>(list.size());
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

std::string_view TrailingBlanksOff(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// What could not be read back as written is refused rather than written.
bool Writable(const char* section, const char* key, const char* value) {
    return ini::IsSectionName(section) && (key == nullptr || ini::IsKeyName(key)) &&
           (value == nullptr || ini::IsValue(value));
}

}  // namespace

win::DWORD Platform::GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                              char* buffer, win::DWORD size, const char* fileName) const {
    const std::optional<std::string> text =
        fileName == nullptr ? std::nullopt : files_.ReadAll(AnsiToUtf8(fileName));
    if (section == nullptr) return CopyList(text ? ini::SectionNames(*text) : std::vector<std::string>{}, buffer, size);
    if (key == nullptr) return CopyList(text ? ini::KeyNames(*text, section) : std::vector<std::string>{}, buffer, size);
    if (text)
        if (const auto value = ini::Lookup(*text, section, key)) return CopyOut(*value, buffer, size);
    return CopyOut(TrailingBlanksOff(defaultValue == nullptr ? "" : defaultValue), buffer, size);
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
