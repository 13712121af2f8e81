#pragma once
#include <QIcon>
#include <QPixmap>

#include "toolkit/Geometry.h"

namespace qtui {

// The pictures the program knows by name; "tarvik95" is the program icon.
// An unknown name gives an empty picture.
QIcon PictureIcon(const tk::Picture& p);
// The picture at its natural size for a 32 x 32 pixel image control.
QPixmap PicturePixmap(const tk::Picture& p);

}  // namespace qtui
