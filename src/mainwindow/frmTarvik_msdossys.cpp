// What the main window tells the user about MSDOS.SYS of the boot drive:
// values it cannot show.
#include "app/Program.h"
#include "mainwindow/frmTarvik.h"

namespace mainwindow {

void frmTarvik::LoadMsdosSysShowingDefaults() {
    const std::vector<UnshownOption> unshown = LoadMsdosSys(UnshownValue::ShowsTheDefault);
    if (!unshown.empty()) TellUnshownValues(unshown);
}

void frmTarvik::TellUnshownValues(const std::vector<UnshownOption>& unshown) {
    const std::string& q = program_.Quote;
    const bool one = unshown.size() == 1;
    std::string text = std::string(one ? "This key in " : "These keys in ") + BootMsdosSys() +
                       (one ? " holds a value" : " hold values") + " that cannot be shown, so " +
                       (one ? "its default is" : "their defaults are") + " shown instead:\r\n";
    for (const UnshownOption& option : unshown) {
        text += "\r\n" + q + option.key + q + " holds " + q + option.value + q + " (default " + q +
                option.defaultValue + q + ")";
    }
    program_.GetDisplay().MsgBox(text, tk::vbExclamation);
}

}  // namespace mainwindow
