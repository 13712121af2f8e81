#include "msdossys/OtherKeys.h"

#include <algorithm>

#include "msdossys/OptionsTable.h"
#include "platform/base/DosPath.h"
#include "platform/ini/IniFile.h"

namespace msdossys {
namespace {

bool Same(std::string_view a, std::string_view b) { return platform::dospath::SameName(a, b); }

}  // namespace

OtherKeys OtherKeysOf(std::string_view file) {
    OtherKeys other;
    std::vector<std::string_view> names;  // of other.sections
    std::vector<std::string>* into = nullptr;
    for (const platform::ini::EntryLine& line : platform::ini::EntryLines(file)) {
        if (line.header) {
            if (Same(line.section, "Options")) into = &other.options;
            else if (Same(line.section, "Paths")) into = &other.paths;
            else {
                const auto found = std::find_if(names.begin(), names.end(),
                                                [&](std::string_view name) { return Same(name, line.section); });
                if (found != names.end()) {
                    into = &other.sections[static_cast<std::size_t>(found - names.begin())];
                } else {
                    names.push_back(line.section);
                    into = &other.sections.emplace_back(1, std::string(line.text));
                }
            }
            continue;
        }
        if (into == nullptr) continue;
        if (into == &other.options && IsOptionKey(line.key)) continue;
        if (into == &other.paths && IsPathKey(line.key)) continue;
        into->emplace_back(line.text);
    }
    return other;
}

}  // namespace msdossys
