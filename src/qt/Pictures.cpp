#include "qt/Pictures.h"

#include <QFile>
#include <QPixmapCache>

// The icons are compiled into this static library, whose resource object
// the linker would otherwise leave out.
static void RegisterPictures() {
    if (!QFile::exists(QStringLiteral(":/tarvik95/icons/tarvik95-32.png"))) Q_INIT_RESOURCE(tarvik95);
}

namespace qtui {

namespace {

QString ResourceName(const tk::Picture& p, int size) {
    RegisterPictures();
    return QStringLiteral(":/tarvik95/icons/%1-%2.png").arg(QString::fromStdString(p.name)).arg(size);
}

// Every window shows the program icon; it is decoded once.
QPixmap Load(const QString& name) {
    QPixmap pixmap;
    if (!QPixmapCache::find(name, &pixmap) && pixmap.load(name)) QPixmapCache::insert(name, pixmap);
    return pixmap;
}

}  // namespace

QIcon PictureIcon(const tk::Picture& p) {
    QIcon icon;
    if (p.empty()) return icon;
    // Read when a size is first drawn, if ever (the offscreen platform
    // shows no window icons).
    for (int size : {32, 48}) {
        const QString name = ResourceName(p, size);
        if (QFile::exists(name)) icon.addFile(name, QSize(size, size));
    }
    return icon;
}

QPixmap PicturePixmap(const tk::Picture& p) {
    if (p.empty()) return {};
    return Load(ResourceName(p, 32));
}

}  // namespace qtui
