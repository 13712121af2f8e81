#pragma once
#include <QColor>
#include <QPalette>
#include <QString>
#include <memory>

#include "qt/BitmapFont.h"

#include "toolkit/Geometry.h"

class QApplication;
class QStyle;
class QWidget;

namespace qtui {

// The colour of a toolkit colour: 0x00RRGGBB as it is, a system colour
// (0x800000nn, nn the Windows COLOR_ index) from the Windows 95 scheme.
QColor ToQColor(tk::Color c);

// The grey Windows 95 palette for the whole application.
QPalette Win95Palette();

// Qt's built-in "Windows" style, with the few metrics where Windows 95
// differs from it (tab padding, always underlined access keys).
std::unique_ptr<QStyle> CreateWin95Style();

// Style, palette and the default dialog font for the application; the
// bitmap font file is loaded when there (an empty name: substitutes only).
void ApplyWin95Look(QApplication& app, const QString& bitmapFontFile = QLatin1String(kBitmapFontFile));

// Colours of one control: text in fore, its face in back. The roles differ
// by kind, so each names the ones it paints with.
void SetTextColors(QWidget& w, const QColor& fore, const QColor& back, QPalette::ColorRole text,
                   QPalette::ColorRole face);
// Before a container's colours change: the controls in it that showed
// their colours through it get them as their own.
void PinInheritedColors(QWidget& container);

}  // namespace qtui
