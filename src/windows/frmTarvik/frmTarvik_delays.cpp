// The two delay fields: a text box held to its range, coupled to a pair of
// spin arrows.
#include "windows/frmTarvik/frmTarvik.h"

#include "toolkit/ClassicNumbers.h"

namespace windows {

// limitsInclusive: the boot delay treats 0 and 99 as out of range (no-ops),
// the boot-menu delay only what lies outside 0 to 30. A replacement of the text is a
// change of its own, which runs this again before this run goes on.
void frmTarvik::OnDelayTextChange(tk::TextBox& text, tk::VScrollBar& spin, bool limitsInclusive, double upperLimit,
                                  const char* upperText) {
    MarkChanged();
    double value = tk::Val(text.Text());
    if (limitsInclusive ? value <= 0 : value < 0) text.SetText("0");
    value = tk::Val(text.Text());
    if (limitsInclusive ? value >= upperLimit : value > upperLimit) text.SetText(upperText);
    // Text that is not a whole number (emptied, a lone sign, a fraction,
    // letters after the digits) leaves the arrows at their last value.
    std::optional<long long> whole = tk::ParseWholeNumber(text.Text());
    if (whole && *whole >= 0 && *whole <= upperLimit) (void)spin.SetValue(static_cast<int>(*whole));
}

void frmTarvik::OnDelaySpinChange(tk::TextBox& text, tk::VScrollBar& spin) {
    text.SetText(std::to_string(spin.Value()));
}

// Typing then replaces the whole number.
void frmTarvik::SelectWholeText(tk::TextBox& text) {
    text.SetSelStart(0);
    text.SetSelLength(65535);
}

}  // namespace windows
