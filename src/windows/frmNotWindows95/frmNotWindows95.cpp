#include "windows/frmNotWindows95/frmNotWindows95.h"

namespace windows {
namespace {

const char* const kMessage =
    "This program cannot run on any platform other than Windows 95. "
    "If you see this message while running Windows 95, please report it on the "
    "issue tracker of the Tarvik 95 project.";

}  // namespace

frmNotWindows95::frmNotWindows95(tk::Display& display)
    : tk::Form(display, "frmNotWindows95", tk::Rect{0, 0, 4380, 2130}),
      imgApplicationIcon(*this, nullptr, "imgApplicationIcon", tk::Rect{120, 60, 480, 480}),
      lblTitle(*this, nullptr, "lblTitle", tk::Rect{720, 60, 3495, 405}, "Windows Version Error!"),
      fraMessage(*this, nullptr, "fraMessage", tk::Rect{60, 510, 4170, 780}),
      lblMessage(*this, &fraMessage, "lblMessage", tk::Rect{60, 120, 4050, 615}, kMessage),
      cmdOK(*this, nullptr, "cmdOK", tk::Rect{1575, 1335, 1230, 375}, "&OK") {
    SetCaption("Fatal Application Error");
    MakeFixedDialog();
    SetFont(tk::Font{"MS Sans Serif", 8.25f, true});
    SetIcon(tk::Picture{"tarvik95"});
    imgApplicationIcon.SetPicture(tk::Picture{"tarvik95"});
    lblTitle.SetFont(tk::Font{"MS Sans Serif", 15.0f, true});
    lblTitle.SetBorder(tk::BorderStyle::FixedSingle);
    lblTitle.SetAlignment(tk::Alignment::Center);
    lblMessage.SetAlignment(tk::Alignment::Center);
    lblMessage.SetFont(tk::Font{"MS Sans Serif", 8.25f, false});
    cmdOK.SetDefault(true);
    cmdOK.Click = [this] { UnloadForm(); };
}

}  // namespace windows
