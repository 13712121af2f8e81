#pragma once
#include <QString>

namespace qtui {

// What a text box holds after an edit in the widget (a paste, a drop) when
// at most maxLength characters fit: the part that was put in is cut short,
// as the classic edit control does, and what was there stays. maxLength 0
// is no limit. Lengths are in UTF-16 units, as the widget counts them.
QString FitToMaxLength(const QString& before, const QString& after, int maxLength);

}  // namespace qtui

namespace qtui {

// The toolkit counts characters (code points), the widget UTF-16 units.
int ToWidgetPosition(const QString& text, int characters);
int ToModelPosition(const QString& text, int units);

}  // namespace qtui
