#include "qt/Pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <vector>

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
    if (QPixmapCache::find(name, &pixmap)) return pixmap;
    // Our pictures are PNG files: told so, the reader asks none of Qt's
    // image plugins (each loaded from disk) whether it reads them instead.
    QImageReader reader(name, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) return pixmap;
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(name, pixmap);
    return pixmap;
}

struct SizedFile {
    QSize size;
    QString name;
};

// A picture in the sizes it comes in, each read only when it is first drawn:
// the offscreen platform draws no window icons, an X server takes them all.
class PictureEngine : public QIconEngine {
public:
    explicit PictureEngine(std::vector<SizedFile> files) : files_(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual = Nearest(size).size;
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap = Load(Nearest(size).name);
        const QSize actual = actualSize(size, mode, state);
        if (!pixmap.isNull() && pixmap.size() != actual) {
            pixmap = pixmap.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (mode == QIcon::Normal || pixmap.isNull()) return pixmap;
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const SizedFile& f : files_) sizes << f.size;
        return sizes;
    }
    QIconEngine* clone() const override { return new PictureEngine(*this); }
    bool isNull() override { return files_.empty(); }

private:
    // The smallest size at least as large as asked for, else the largest.
    const SizedFile& Nearest(const QSize& size) const {
        const auto area = [](const QSize& s) { return s.width() * s.height(); };
        const SizedFile* best = &files_.front();
        for (const SizedFile& f : files_) {
            const bool fits = area(f.size) >= area(size), bestFits = area(best->size) >= area(size);
            if (fits ? (!bestFits || area(f.size) < area(best->size))
                     : (!bestFits && area(f.size) > area(best->size))) {
                best = &f;
            }
        }
        return *best;
    }

    std::vector<SizedFile> files_;
};

}  // namespace

QIcon PictureIcon(const tk::Picture& p) {
    if (p.empty()) return {};
    std::vector<SizedFile> files;
    for (int size : {32, 48}) {
        const QString name = ResourceName(p, size);
        if (QFile::exists(name)) files.push_back({QSize(size, size), name});
    }
    if (files.empty()) return {};
    // The icon owns its engine.
    return QIcon(new PictureEngine(std::move(files)));
}

QPixmap PicturePixmap(const tk::Picture& p) {
    if (p.empty()) return {};
    return Load(ResourceName(p, 32));
}

}  // namespace qtui
