#pragma once

namespace tk {
class Form;
}

namespace run {

class Program;

// Puts the window in the middle of the screen, left first, in fractional
// twips, without clamping (a window wider than the screen gets a negative
// left).
void CenterOnScreen(tk::Form& window);

// Puts the dialog over the middle of its owner, kept 10 twips inside the
// screen; the bottom and right edges win over the top and left margins.
void CenterOverOwner(const tk::Form& owner, tk::Form& dialog);

// Gives the window the program icon that most windows share.
void ApplyCommonIcon(Program& program, tk::Form& window);

}  // namespace run
