// WritePrivateProfileStringA on a fuzzed file, then a re-read of every key.
// Input: one byte for the call ('K' deletes the key, 'D' the section, any
// other sets the key), then section NUL key NUL value NUL the file's bytes.
//
// Promises: the call fails exactly for what the INI form cannot hold, and a
// failed call leaves the file byte for byte as it was. A write changes only
// its own key: every other key of every section reads as before, and the
// key written reads back its value (as a read gives values: without blanks
// and one pair of quotes around them).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "platform/base/DosPath.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Platform.h"
#include "support/TempDrive.h"

namespace {

using fuzzsupport::Require;
namespace ini = platform::ini;

const char* const kBefore = "C:\\BEFORE.INI";
const char* const kAfter = "C:\\TEST.INI";
// Names read of each list: enough to meet every kind of line, few enough
// to keep a run quick.
constexpr std::size_t kMostNames = 8;

struct Setting {
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};
};

bool Same(const std::string& a, const std::string& b) {
    return platform::dospath::SameName(ini::TrimBlanks(a), ini::TrimBlanks(b));
}

std::string Call(const platform::Platform& platform, const char* section, const char* key, const char* dflt,
                 std::size_t room, const char* file) {
    std::vector<char> buffer(room);
    const win::DWORD count =
        platform.GetPrivateProfileStringA(section, key, dflt, buffer.data(), static_cast<win::DWORD>(room), file);
    return std::string(buffer.data(), count);
}

// The value as read, or none when the key is missing: two calls with two
// defaults, which only a missing key gives back.
std::optional<std::string> Read(const platform::Platform& platform, const std::string& section, const std::string& key,
                                std::size_t room, const char* file) {
    const std::string a = Call(platform, section.c_str(), key.c_str(), "\x01", room, file);
    const std::string b = Call(platform, section.c_str(), key.c_str(), "\x02", room, file);
    if (a == "\x01" && b == "\x02") return std::nullopt;
    Require(a == b, "a key found reads the same whatever the default");
    return a;
}

std::vector<std::string> Names(const platform::Platform& platform, const char* section, std::size_t room,
                               const char* file) {
    const std::string list = Call(platform, section, nullptr, "", room, file);
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size() && names.size() < kMostNames; ++i) {
        if (list[i] != '\0') continue;
        names.push_back(list.substr(start, i - start));
        start = i + 1;
    }
    return names;
}

// The keys that either file names: of the written section and of the
// first few others.
std::set<std::pair<std::string, std::string>> Keys(const platform::Platform& platform, std::size_t room,
                                                   const std::string& written) {
    std::set<std::string> sections{written};
    for (const char* file : {kBefore, kAfter})
        for (const std::string& section : Names(platform, nullptr, room, file)) sections.insert(section);
    std::set<std::pair<std::string, std::string>> keys;
    for (const std::string& section : sections)
        for (const char* file : {kBefore, kAfter})
            for (const std::string& key : Names(platform, section.c_str(), room, file)) keys.emplace(section, key);
    return keys;
}

struct Call3 {
    char op;
    std::string section, key, value;
};

win::BOOL Write(platform::Platform& platform, const Call3& c) {
    const char* key = c.op == 'D' ? nullptr : c.key.c_str();
    const char* value = c.op == 'D' || c.op == 'K' ? nullptr : c.value.c_str();
    return platform.WritePrivateProfileStringA(c.section.c_str(), key, value, kAfter);
}

bool Holdable(const Call3& c) {
    return ini::IsSectionName(c.section) && (c.op == 'D' || ini::IsKeyName(c.key)) &&
           (c.op == 'D' || c.op == 'K' || ini::IsValue(c.value));
}

// Which keys the call may change: its own; after a deletion a later key
// of the same name (or a later section of the same name) comes to light.
bool MayChange(const Call3& c, const std::string& section, const std::string& key) {
    if (!Same(section, c.section)) return false;
    return c.op == 'D' || Same(key, c.key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setting setting;
    if (size == 0) return 0;
    const auto fields = fuzzsupport::Fields(data + 1, size - 1, 4);
    const char op = static_cast<char>(data[0]) == 'K' || static_cast<char>(data[0]) == 'D' ? data[0] : 'S';
    const Call3 call{op, fields[0], fields[1], fields[2]};
    const std::string& before = fields[3];
    setting.temp.WriteFile("BEFORE.INI", before);
    setting.temp.WriteFile("TEST.INI", before);
    platform::Platform& platform = setting.platform;

    const bool written = Write(platform, call) != 0;
    Require(written == Holdable(call), "the call fails exactly for what the INI form cannot hold");
    const auto after = setting.temp.ReadFile("TEST.INI");
    Require(after.has_value(), "the file is still there");
    if (!written) {
        Require(*after == before, "a failed call leaves the file as it was");
        return 0;
    }
    // A NUL inside a name splits it in the lists; such files are written above.
    if (before.find('\0') != std::string::npos) return 0;

    const std::size_t room = std::max(before.size(), after->size()) + 2;
    for (const auto& [section, key] : Keys(platform, room, call.section)) {
        if (MayChange(call, section, key)) continue;
        Require(Read(platform, section, key, room, kBefore) == Read(platform, section, key, room, kAfter),
                "every other key reads as before", section + " / " + key);
    }
    if (call.op == 'S') {
        const auto back = Read(platform, call.section, call.key, room, kAfter);
        Require(back == std::string(ini::ValueAsRead(call.value)), "the key written reads back its value");
    }
    return 0;
}
