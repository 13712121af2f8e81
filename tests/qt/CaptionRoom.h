#pragma once
// What a caption needs on screen, measured independently of the peers, to
// tell whether any text is cut off or runs into another control.
#include <QRect>
#include <QString>
#include <optional>

class QWidget;
namespace tk { class Form; }

namespace qttest {

// The rectangle (in the widget's own coordinates) that its caption covers,
// for check boxes, option buttons, command buttons, labels and frames with
// a caption; none for other widgets or an empty caption.
std::optional<QRect> CaptionRect(const QWidget& w);
// Where the caption may go inside the widget.
QRect CaptionRoom(const QWidget& w);

// Every visible control of the window inside it, and no caption cut off.
void ExpectWhole(const tk::Form& form);

}  // namespace qttest
