// Reading MSDOS.SYS of the boot drive into the main window's controls.
#include <cmath>

#include "run/ClassicNumbers.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "msdossys/IniValue.h"
#include "msdossys/MsdosSysFile.h"
#include "msdossys/OptionsTable.h"

namespace windows {
namespace {

// A check-box value: the text as a number, rounded half to even; none for
// what a check box cannot hold.
std::optional<int> CheckBoxValue(const std::string& text) {
    std::optional<double> number = run::ParseNumber(text);
    if (!number) return std::nullopt;
    double rounded = run::RoundHalfEven(*number);
    if (rounded < 0 || rounded > 2) return std::nullopt;
    return static_cast<int>(rounded);
}

bool ShowCheckBoxValue(tk::CheckBox& box, const std::string& text) {
    std::optional<int> value = CheckBoxValue(text);
    return value && box.SetValue(*value);
}

}  // namespace

// Each assignment runs the control's own change handling before the next
// key is read, as a user's change would.
std::vector<UnshownOption> frmTarvik::LoadMsdosSys(UnshownValue rule) {
    auto& platform = program_.GetPlatform();
    const std::string file = BootMsdosSys();
    std::vector<UnshownOption> unshown;
    for (const msdossys::Option& option : msdossys::kOptions) {
        const std::string v = msdossys::ReadIniValue(platform, "Options", option.key, option.defaultValue, file);
        switch (option.form) {
        case msdossys::OptionForm::Delay: {
            bool boot = std::string_view(option.key) == "BootDelay";
            tk::TextBox& text = boot ? txtBootDelay : txtBootMenuDelay;
            tk::VScrollBar& spin = boot ? vscBootDelay : vscBootMenuDelay;
            const std::string number = run::NumberText(run::Val(v));
            // A value that happens to match the text as laid out ("99")
            // changes nothing, yet it must be held to the field's range too.
            if (number == text.Text() && text.Change) text.Change();
            text.SetText(number);
            std::optional<long long> whole = run::ParseWholeNumber(text.Text());
            if (whole && *whole >= spin.Max() && *whole <= spin.Min()) (void)spin.SetValue(static_cast<int>(*whole));
            break;
        }
        case msdossys::OptionForm::MenuNumber:
            lblBootMenuDefault.SetCaption(v);
            if (lblBootMenuDefault.Caption() < "1") lblBootMenuDefault.SetCaption("1");
            break;
        case msdossys::OptionForm::CheckBox: {
            tk::CheckBox* box = OptionCheckBox(option.key);
            if (box == nullptr || ShowCheckBoxValue(*box, v)) break;
            unshown.push_back({option.key, v, option.defaultValue});
            if (rule == UnshownValue::StopsTheLoad) return unshown;
            (void)ShowCheckBoxValue(*box, option.defaultValue);
            break;
        }
        }
    }
    EnableBootDelay();
    LoadPaths();
    return unshown;
}

void frmTarvik::LoadPaths() {
    auto& platform = program_.GetPlatform();
    const std::string file = BootMsdosSys();
    program_.WinDir = msdossys::ReadIniValue(platform, "Paths", "WinDir", "", file);
    program_.WinBootDir = msdossys::ReadIniValue(platform, "Paths", "WinBootDir", "", file);
    program_.HostWinBootDrv = msdossys::ReadIniValue(platform, "Paths", "HostWinBootDrv", "", file);
    ShowPaths();
}

}  // namespace windows
