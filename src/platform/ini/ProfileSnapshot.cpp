#include "platform/ini/ProfileSnapshot.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ini/IniFile.h"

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

}  // namespace

// The index looks into the text, so both stay where they were made while
// the snapshot moves. It is made at the first look-up: a snapshot taken
// only for its bytes never parses them.
struct ProfileSnapshot::Read {
    explicit Read(std::string bytes) : text(std::move(bytes)) {}
    const ini::Index& Index() const {
        if (!index) index.emplace(text);
        return *index;
    }
    const std::string text;
    mutable std::optional<ini::Index> index;
};

ProfileSnapshot::ProfileSnapshot() = default;
ProfileSnapshot::ProfileSnapshot(std::optional<std::string> text) {
    if (text) read_ = std::make_unique<Read>(std::move(*text));
}
ProfileSnapshot::~ProfileSnapshot() = default;
ProfileSnapshot::ProfileSnapshot(ProfileSnapshot&&) noexcept = default;
ProfileSnapshot& ProfileSnapshot::operator=(ProfileSnapshot&&) noexcept = default;

bool ProfileSnapshot::FileRead() const { return read_ != nullptr; }
const std::string* ProfileSnapshot::Text() const { return read_ ? &read_->text : nullptr; }

win::DWORD ProfileSnapshot::GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                                     char* buffer, win::DWORD size) const {
    if (section == nullptr)
        return CopyList(read_ ? read_->Index().SectionNames() : std::vector<std::string>{}, buffer, size);
    if (key == nullptr)
        return CopyList(read_ ? read_->Index().KeyNames(section) : std::vector<std::string>{}, buffer, size);
    if (read_)
        if (const auto value = read_->Index().Lookup(section, key)) return CopyOut(*value, buffer, size);
    return CopyOut(TrailingBlanksOff(defaultValue == nullptr ? "" : defaultValue), buffer, size);
}

}  // namespace platform
