// GetPrivateProfileStringA over a fuzzed file. Input: section NUL key NUL
// the file's bytes.
//
// Promises: nothing is written outside the caller's buffer (each buffer is
// exactly its size, so AddressSanitizer sees a byte too far); the count
// leaves room for the NUL that follows it; a smaller buffer gets the start
// of what a larger one gets; a value found is a piece of the file; every
// key that the key list names reads as found; and one snapshot of the file,
// asked everything in turn, answers each call as the call does.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/system/Platform.h"
#include "support/TempDrive.h"

namespace {

using fuzzsupport::Require;

const char* const kFile = "C:\\TEST.INI";
// Enough names of each list to meet every kind of line, few enough to keep
// a run quick.
constexpr std::size_t kMostNames = 8;

struct Setting {
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};
};

struct Reader {
    const platform::Platform& platform;
    const platform::ProfileSnapshot& snapshot;
};

// A call with a buffer of exactly `size` bytes; its text up to the count.
std::string Call(const Reader& reader, const char* section, const char* key, const char* dflt, std::size_t size) {
    std::vector<char> buffer(std::max<std::size_t>(size, 1), '\x7f');
    const win::DWORD count = reader.platform.GetPrivateProfileStringA(section, key, dflt, buffer.data(),
                                                                      static_cast<win::DWORD>(size), kFile);
    std::vector<char> held(buffer.size(), '\x7f');
    const win::DWORD heldCount =
        reader.snapshot.GetPrivateProfileStringA(section, key, dflt, held.data(), static_cast<win::DWORD>(size));
    Require(heldCount == count && held == buffer, "the snapshot answers as the call does");
    if (size == 0) {
        Require(count == 0 && buffer[0] == '\x7f', "a buffer of size 0 is left alone");
        return {};
    }
    Require(count < size, "the count leaves room for the NUL");
    Require(buffer[count] == '\0', "the text is ended by NUL");
    return std::string(buffer.data(), count);
}

// The names of a list as the caller splits it: at each NUL.
std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] != '\0') continue;
        names.push_back(list.substr(start, i - start));
        start = i + 1;
    }
    return names;
}

void CheckValue(const Reader& reader, const std::string& file, const std::string& section, const std::string& key) {
    const std::size_t room = file.size() + 8;  // the default fits too
    const std::string full = Call(reader, section.c_str(), key.c_str(), "dflt", room);
    Require(full == "dflt" || file.find(full) != std::string::npos, "a value found is a piece of the file");
    for (const std::size_t size : {0, 1, 2, 8, 255}) {
        const std::string cut = Call(reader, section.c_str(), key.c_str(), "dflt", size);
        Require(full.compare(0, cut.size(), cut) == 0, "a smaller buffer gets the start of the value");
    }
}

// Lists end with NUL and, cut or not, leave the NUL after the count.
std::vector<std::string> CheckList(const Reader& reader, const std::string& file, const char* section) {
    const std::string full = Call(reader, section, nullptr, "dflt", file.size() + 2);
    Require(full.empty() || full.back() == '\0', "a list that fits ends each name with NUL");
    for (const std::size_t size : {1, 2, 3, 16}) {
        const std::string cut = Call(reader, section, nullptr, "dflt", size);
        Require(full.compare(0, cut.size(), cut) == 0, "a smaller buffer gets the start of the list");
    }
    return Names(full);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setting setting;
    const auto fields = fuzzsupport::Fields(data, size, 3);
    const std::string& file = fields[2];
    setting.temp.WriteFile("TEST.INI", file);
    const platform::ProfileSnapshot snapshot = setting.platform.ReadProfileSnapshot(kFile);
    const Reader reader{setting.platform, snapshot};

    CheckValue(reader, file, fields[0], fields[1]);
    const auto sections = CheckList(reader, file, nullptr);
    // A NUL inside a name splits it in the list; such files are read above.
    if (file.find('\0') != std::string::npos) return 0;
    for (std::size_t s = 0; s < std::min<std::size_t>(sections.size(), kMostNames); ++s) {
        const std::string& section = sections[s];
        const auto keys = CheckList(reader, file, section.c_str());
        for (std::size_t k = 0; k < std::min<std::size_t>(keys.size(), kMostNames); ++k) {
            const std::string& key = keys[k];
            const std::string a = Call(reader, section.c_str(), key.c_str(), "\x01", file.size() + 2);
            const std::string b = Call(reader, section.c_str(), key.c_str(), "\x02", file.size() + 2);
            Require(a == b, "a key the list names is found", section + " / " + key);
        }
    }
    return 0;
}
