#pragma once

namespace tk {
class Form;
class Frame;
}  // namespace tk

namespace qtui {

// Names the input controls of a window for screen readers, as a reader
// names them on Windows: by the label that stands for each, the nearest
// label before it in the window's control order (the one whose access key
// leads to it), without the "&". Spin arrows take the name of the field
// they step; a control without a label is named by its frame's caption,
// its tab, or else the window's caption. Controls that show a caption of
// their own keep it. Controls still without a widget are named once they
// get one; with `within`, only the controls inside that frame are named.
void NameControlsForReaders(tk::Form& form, const tk::Frame* within = nullptr);

// Qt names a drop-down list by its current entry on Linux; a reader should
// hear the list's own name and then the entry as its value. Once per
// application.
void InstallDropDownNames();

}  // namespace qtui
