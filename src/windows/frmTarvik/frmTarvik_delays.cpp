// The two delay fields: a text box held to its range, coupled to a pair of
// spin arrows.
#include "windows/frmTarvik/frmTarvik.h"

#include "toolkit/ClassicNumbers.h"

namespace windows {

// A replacement of the text is a change of its own, which runs this again
// before this run goes on.
void frmTarvik::OnDelayTextChange(const DelayField& field) {
    MarkChanged();
    tk::TextBox& text = field.text;
    const double upperLimit = field.upper;
    double value = tk::Val(text.Text());
    if (field.limitsOutOfRange ? value <= 0 : value < 0) text.SetText("0");
    value = tk::Val(text.Text());
    if (field.limitsOutOfRange ? value >= upperLimit : value > upperLimit) text.SetText(std::to_string(field.upper));
    // Text that is not a whole number (emptied, a lone sign, a fraction,
    // letters after the digits) leaves the arrows at their last value.
    std::optional<long long> whole = tk::ParseWholeNumber(text.Text());
    if (whole && *whole >= 0 && *whole <= upperLimit) (void)field.spin.SetValue(static_cast<int>(*whole));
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
