#include "msdossys/OptionsTable.h"

#include <algorithm>

#include "platform/base/DosPath.h"

namespace msdossys {
namespace {

constexpr std::array<Option, 16> kTable = {{
    {"BootDelay", OptionForm::Delay, "2"},
    {"BootWarn", OptionForm::CheckBox, "1"},
    {"BootSafe", OptionForm::CheckBox, "0"},
    {"BootWin", OptionForm::CheckBox, "1"},
    {"BootGUI", OptionForm::CheckBox, "1"},
    {"DoubleBuffer", OptionForm::CheckBox, "0"},
    {"BootKeys", OptionForm::CheckBox, "1"},
    {"DBLSpace", OptionForm::CheckBox, "1"},
    {"BootMenu", OptionForm::CheckBox, "0"},
    {"DRVSpace", OptionForm::CheckBox, "1"},
    {"BootMenuDefault", OptionForm::MenuNumber, "1"},
    {"LoadTop", OptionForm::CheckBox, "1"},
    {"BootMenuDelay", OptionForm::Delay, "30"},
    {"Logo", OptionForm::CheckBox, "1"},
    {"BootMulti", OptionForm::CheckBox, "0"},
    {"Network", OptionForm::CheckBox, "0"},
}};

// BootDelay, BootGUI, BootSafe, BootWarn, BootWin, BootKeys, BootMenu,
// BootMulti, BootMenuDelay, BootMenuDefault, DBLSpace, DRVSpace,
// DoubleBuffer, LoadTop, Logo, Network.
constexpr std::array<std::size_t, 16> kOrder = {0, 4, 2, 1, 3, 6, 8, 14, 12, 10, 7, 9, 5, 11, 13, 15};

constexpr bool EachOptionOnce(const std::array<std::size_t, 16>& order) {
    std::array<bool, 16> seen{};
    for (std::size_t index : order) {
        if (index >= seen.size() || seen[index]) return false;
        seen[index] = true;
    }
    return true;
}
static_assert(EachOptionOnce(kOrder), "the writer writes every option once");

}  // namespace

const std::array<Option, 16> kOptions = kTable;
const std::array<std::size_t, 16> kWriterOrder = kOrder;
const std::array<const char*, 3> kPathKeys = {"WinDir", "WinBootDir", "HostWinBootDrv"};

bool IsOptionKey(std::string_view key) {
    return std::any_of(kOptions.begin(), kOptions.end(),
                       [&](const Option& option) { return platform::dospath::SameName(option.key, key); });
}

bool IsPathKey(std::string_view key) {
    return std::any_of(kPathKeys.begin(), kPathKeys.end(),
                       [&](const char* path) { return platform::dospath::SameName(path, key); });
}

}  // namespace msdossys
