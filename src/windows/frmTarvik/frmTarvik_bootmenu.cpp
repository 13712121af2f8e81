// The default boot menu number and the Startup-menu list that shows it.
#include "windows/frmTarvik/frmTarvik.h"

#include <array>
#include <cmath>

#include "toolkit/ClassicNumbers.h"

namespace windows {
namespace {

const std::array<const char*, 8> kWithNetwork = {
    "1 - Normal",
    "2 - Logged (\\bootlog.txt)",
    "3 - Safe mode",
    "4 - Safe mode with network support",
    "5 - Step-by-step confirmation",
    "6 - Command prompt only",
    "7 - Safe mode command prompt only",
    "8 - Previous version of MS-DOS",
};

const std::array<const char*, 7> kWithoutNetwork = {
    "1 - Normal",
    "2 - Logged (\\bootlog.txt)",
    "3 - Safe mode",
    "4 - Step-by-step confirmation",
    "5 - Command prompt only",
    "6 - Safe mode command prompt only",
    "7 - Previous version of MS-DOS",
};

}  // namespace

void frmTarvik::FillBootMenuOptions() {
    cmbBootMenuOption.Clear();
    if (chkNetwork.Value() == tk::vbChecked) {
        for (const char* entry : kWithNetwork) cmbBootMenuOption.AddItem(entry);
    } else {
        for (const char* entry : kWithoutNetwork) cmbBootMenuOption.AddItem(entry);
    }
    // A number that names no entry leaves the list without a choice and the
    // number as it is.
    std::optional<double> number = tk::ParseNumber(lblBootMenuDefault.Caption());
    if (!number) return;
    double position = tk::RoundHalfEven(*number - 1);
    if (position < 0 || position >= cmbBootMenuOption.ListCount()) return;
    (void)cmbBootMenuOption.SetListIndex(static_cast<int>(position));
}

void frmTarvik::OnBootMenuOptionClick() {
    MarkChanged();
    int index = cmbBootMenuOption.ListIndex();
    if (index >= 0) lblBootMenuDefault.SetCaption(std::to_string(index + 1));
    ShowInstantHelp("DefaultBootMenuOption");
}

// Only the user's own switch moves the number: a load takes the number as
// stored, counted in the list of the network setting stored with it.
void frmTarvik::OnNetworkClick() {
    if (chkNetwork.FromUser()) {
        MoveBootMenuNumber(chkNetwork.Value() == tk::vbChecked);
        FillBootMenuOptions();
    }
    MarkChanged();
}

// The entries from "Step-by-step confirmation" on stand one place further
// down in the list with network support; the number follows them.
void frmTarvik::MoveBootMenuNumber(bool networkOn) {
    std::optional<long long> n = tk::ParseWholeNumber(lblBootMenuDefault.Caption());
    if (!n) return;
    if (networkOn && *n >= 4) lblBootMenuDefault.SetCaption(std::to_string(*n + 1));
    if (!networkOn && *n >= 5) lblBootMenuDefault.SetCaption(std::to_string(*n - 1));
}

}  // namespace windows
