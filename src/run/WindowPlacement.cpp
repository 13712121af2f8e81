#include "run/WindowPlacement.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "run/Program.h"
#include "run/frmCommon.h"
#include "toolkit/Display.h"
#include "toolkit/Form.h"

namespace run {
namespace {

// A single-precision value stored in a 16-bit whole number: to the nearest,
// halves to even; out-of-range values stop at the type's ends instead of
// overflowing.
std::int16_t ToInteger16(float value) {
    float rounded = std::nearbyint(value);
    if (std::isnan(rounded)) return 0;
    if (rounded > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    if (rounded < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(rounded);
}

// The clamp of one axis: the far edge is tested first, and the near margin
// only applies when the dialog does not run past the far one.
std::int16_t KeepInside(std::int16_t position, float size, float screen) {
    if (static_cast<float>(position) + size > screen - 10.0f) return ToInteger16(screen - 10.0f - size);
    if (position < 10) return 10;
    return position;
}

}  // namespace

void CenterOnScreen(tk::Form& window) {
    const tk::Display& display = window.GetDisplay();
    window.SetLeft((display.ScreenWidth() - window.Width()) / 2);
    window.SetTop((display.ScreenHeight() - window.Height()) / 2);
}

void CenterOverOwner(const tk::Form& owner, tk::Form& dialog) {
    const tk::Display& display = dialog.GetDisplay();
    std::int16_t top = ToInteger16((owner.Height() - dialog.Height()) / 2 + owner.Top());
    std::int16_t left = ToInteger16((owner.Width() - dialog.Width()) / 2 + owner.Left());
    top = KeepInside(top, dialog.Height(), display.ScreenHeight());
    left = KeepInside(left, dialog.Width(), display.ScreenWidth());
    dialog.Move(left, top);
}

void ApplyCommonIcon(Program& program, tk::Form& window) {
    window.SetIcon(program.frmCommon().imgNormalIcon.GetPicture());
}

}  // namespace run
