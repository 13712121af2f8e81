#include "windows/frmDisclaimer/frmDisclaimer.h"

#include <utility>

namespace windows {
namespace {

const char* const kTerms =
    "You may use, copy and pass on Tarvik 95 under the MIT licence. It comes with no warranty, "
    "and its authors are not liable for any damage its use may cause.";
const char* const kLicenseFile = "The complete terms are in the LICENSE file that comes with the program.";

}  // namespace

frmDisclaimer::frmDisclaimer(tk::Display& display, std::string productName)
    : tk::Form(display, "frmDisclaimer", tk::FixedDialogAround(4260, 1770)),
      fraDisclaimer(*this, nullptr, "fraDisclaimer", {45, 0, 4155, 1275}),
      lblDisclaimer(*this, &fraDisclaimer, "lblDisclaimer", {90, 180, 3930, 645}, kTerms),
      lblLicenseFile(*this, &fraDisclaimer, "lblLicenseFile", {90, 810, 3930, 420}, kLicenseFile),
      cmdOK(*this, nullptr, "cmdOK", {2970, 1350, 1230, 375}, "&OK") {
    MakeFixedDialog();
    SetShowInTaskbar(false);
    SetFont(tk::Font{"MS Sans Serif", 8.25f, false});
    for (tk::Label* label : {&lblDisclaimer, &lblLicenseFile}) {
        label->SetAlignment(tk::Alignment::Center);
        label->SetTransparent(true);
    }
    cmdOK.SetDefault(true);
    cmdOK.Click = [this] { UnloadForm(); };
    Load = [this, name = std::move(productName)] { SetCaption(name + " Disclaimer"); };
}

}  // namespace windows
