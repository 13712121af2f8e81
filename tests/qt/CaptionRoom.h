#pragma once
// What a caption needs on screen, measured independently of the peers, to
// tell whether any text is cut off or runs into another control.
#include <QRect>
#include <QString>
#include <optional>

class QWidget;
namespace tk {
class Control;
class Form;
}  // namespace tk

namespace qttest {

// The rectangle (in the widget's own coordinates) that its caption covers,
// for check boxes, option buttons, command buttons, labels and frames with
// a caption; none for other widgets or an empty caption.
std::optional<QRect> CaptionRect(const QWidget& w);
// Where the caption may go inside the widget.
QRect CaptionRoom(const QWidget& w);

// Where the bitmap dialog font is loaded, an 8.25 pt caption is drawn with
// its 13 px strike (overstruck for bold); what the overstrike would cut off
// without it, and only what the strike cannot hold in the substitute.
void ExpectDialogFont(const tk::Control& c, QWidget& w);

// Every visible control of the window inside it, no caption cut off, and
// each in the dialog font as above.
void ExpectWhole(const tk::Form& form);

}  // namespace qttest
