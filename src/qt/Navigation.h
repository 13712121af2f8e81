#pragma once

class QWidget;

namespace tk {
class Control;
class Form;
class OptionButton;
}  // namespace tk

namespace qtui {

// The keyboard of a classic dialog, worked out on the toolkit's controls so
// that reachability is the toolkit's own.

// Enter: the focused command button, otherwise the window's default button.
bool PressDefaultButton(tk::Form& form, QWidget* focus);
// Esc: the window's cancel button.
bool PressCancelButton(tk::Form& form);
// Ctrl+Tab and Ctrl+Shift+Tab: the next or previous tab of the window's
// (first reachable) tab strip, as the user's choice.
bool StepTabStrip(tk::Form& form, int delta);
// A label's access key: the focus goes to the first control after the
// label, in the window's control order, that can take it.
bool FocusControlAfter(const tk::Control& label);
// Arrow keys in a group of option buttons: the next one is focused and chosen.
bool MoveInOptionGroup(tk::OptionButton& from, int delta);
// The command button that Enter would press shows the default border: the
// focused one, or else the window's default button.
void ShowDefaultButton(tk::Form& form);

}  // namespace qtui
