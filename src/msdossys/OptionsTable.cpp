#include "msdossys/OptionsTable.h"

namespace msdossys {

const std::array<Option, 16> kOptions = {{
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

const std::array<const char*, 16> kWriterOrder = {
    "BootDelay", "BootGUI",         "BootSafe", "BootWarn", "BootWin",      "BootKeys", "BootMenu", "BootMulti",
    "BootMenuDelay", "BootMenuDefault", "DBLSpace", "DRVSpace", "DoubleBuffer", "LoadTop",  "Logo",     "Network",
};

const std::array<const char*, 3> kPathKeys = {"WinDir", "WinBootDir", "HostWinBootDrv"};

}  // namespace msdossys
