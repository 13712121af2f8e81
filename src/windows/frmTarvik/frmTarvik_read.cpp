// Reading MSDOS.SYS of the boot drive into the main window's controls.
#include "msdossys/MsdosSysValues.h"
#include "msdossys/OptionsTable.h"
#include "platform/system/Platform.h"
#include "run/Program.h"
#include "toolkit/ClassicNumbers.h"
#include "windows/frmTarvik/frmTarvik.h"

namespace windows {
namespace {

// A check-box value: the text as a number, rounded half to even; none for
// what a check box cannot hold.
std::optional<int> CheckBoxValue(const std::string& text) {
    std::optional<double> number = tk::ParseNumber(text);
    if (!number) return std::nullopt;
    double rounded = tk::RoundHalfEven(*number);
    if (rounded < 0 || rounded > 2) return std::nullopt;
    return static_cast<int>(rounded);
}

bool ShowCheckBoxValue(tk::CheckBox& box, const std::string& text) {
    std::optional<int> value = CheckBoxValue(text);
    return value && box.SetValue(*value);
}

}  // namespace

// The values are read first, then assigned in the table's order.
std::vector<UnshownOption> frmTarvik::LoadMsdosSys(UnshownValue rule) {
    return ShowMsdosSysValues(msdossys::ReadMsdosSysValues(program_.GetPlatform(), program_.BootDriveLetter()), rule);
}

std::vector<UnshownOption> frmTarvik::ShowMsdosSysValues(const msdossys::MsdosSysValues& values, UnshownValue rule) {
    std::vector<UnshownOption> unshown = ShowOptionValues(values, rule, EqualDelayText::RunsItsChange);
    if (rule == UnshownValue::StopsTheLoad && !unshown.empty()) return unshown;
    EnableBootDelay();
    ShowPathValues(values);
    return unshown;
}

// Each assignment runs the control's own change handling before the next,
// as a user's change would.
std::vector<UnshownOption> frmTarvik::ShowOptionValues(const msdossys::MsdosSysValues& values, UnshownValue rule,
                                                       EqualDelayText equalDelay) {
    std::vector<UnshownOption> unshown;
    for (std::size_t i = 0; i < msdossys::kOptions.size(); ++i) {
        const msdossys::Option& option = msdossys::kOptions[i];
        const std::string& v = values.options[i];
        switch (option.form) {
        case msdossys::OptionForm::Delay: {
            const DelayControls field = *OptionDelay(option.key);
            tk::TextBox& text = field.text;
            tk::VScrollBar& spin = field.spin;
            const std::string number = tk::NumberText(tk::Val(v));
            // A value that happens to match the text as laid out ("99")
            // changes nothing, yet it must be held to the field's range too.
            if (equalDelay == EqualDelayText::RunsItsChange && number == text.Text() && text.Change) text.Change();
            text.SetText(number);
            std::optional<long long> whole = tk::ParseWholeNumber(text.Text());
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
    return unshown;
}

void frmTarvik::ShowPathValues(const msdossys::MsdosSysValues& values) {
    program_.SetWinDir(values["WinDir"]);
    program_.SetWinBootDir(values["WinBootDir"]);
    program_.SetHostWinBootDrv(values["HostWinBootDrv"]);
    ShowPaths();
}

}  // namespace windows
