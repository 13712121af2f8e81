#include "run/frmCommon.h"

namespace run {

frmCommon::frmCommon(tk::Display& display)
    : tk::Form(display, "frmCommon", tk::Rect{0, 0, 1800, 1500}),
      imgNormalIcon(*this, nullptr, "imgNormalIcon", tk::Rect{120, 120, 480, 480}) {
    SetCaption("Common Form");
    SetBorder(tk::FormBorder::FixedDialog);
    SetControlBox(false);
    SetShowInTaskbar(false);
    imgNormalIcon.SetPicture(tk::Picture{"tarvik95"});
}

}  // namespace run
