#pragma once
#include <QFont>
#include <QString>
#include <functional>

#include "toolkit/Geometry.h"

namespace qtui {

// The Qt font for a toolkit font, sized in pixels as at 96 dpi (8.25 pt is
// 11 px). A family the machine lacks becomes a close one: "MS Sans Serif"
// becomes "Liberation Sans" or "DejaVu Sans", Windows' core fonts their
// Liberation twins.
QFont DialogFont(const tk::Font& f);
// Tells Qt those substitutes, once for the application.
void InstallFontSubstitutes();

// The smallest size a fitted font may shrink to.
constexpr int kMinPixelSize = 8;

// The font itself when the text fits with it, otherwise the largest smaller
// pixel size that fits (down to kMinPixelSize). A wider fallback font thus
// gives a smaller text instead of a cut-off one; the layout stays.
QFont FitFont(const QFont& font, const std::function<bool(const QFont&)>& fits);

// The caption as shown: "&x" shows x (underlined), "&&" one "&".
QString ShownCaption(const QString& caption);

// Text from the toolkit (UTF-8); CR LF pairs start new lines.
QString FromModel(const std::string& text);

}  // namespace qtui
