#pragma once
#include <QImage>
#include <QString>

class QWidget;

namespace qttest {

// A picture of a window as Windows 95 would show it at its outer size: the
// client area as rendered, inside a dialog frame and an active caption with
// the window's icon, title and close box (the offscreen platform draws no
// decorations of its own).
QImage WindowPicture(QWidget& window);

// Saves the picture under the build's screenshot folder; returns the path.
QString SaveScreenshot(const QImage& picture, const QString& name);

// The docs keep one picture of the main window: with TARVIK_UPDATE_DOCS=1
// this saved screenshot replaces it.
void MaybeUpdateDocs(const QString& shot);

}  // namespace qttest
