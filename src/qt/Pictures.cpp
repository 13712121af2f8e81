#include "qt/Pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <vector>

#include "qt/CompiledPictures.h"

namespace qtui {

namespace {

// A size of a picture, its pixels compiled in from its PNG file.
struct SizedFile {
    QSize size;
    QString name;
    const compiled::Picture* pixels;
};

std::vector<SizedFile> SizesOf(const tk::Picture& p) {
    std::vector<SizedFile> sizes;
    for (const compiled::Picture& c : compiled::kPictures) {
        if (p.name != c.name) continue;
        sizes.push_back(
            {QSize(c.size, c.size), QStringLiteral("%1-%2.png").arg(QLatin1String(c.name)).arg(c.size), &c});
    }
    return sizes;
}

// Every window shows the program icon; its pixmap is made once.
QPixmap Load(const SizedFile& f) {
    QPixmap pixmap;
    if (QPixmapCache::find(f.name, &pixmap)) return pixmap;
    const compiled::Picture& c = *f.pixels;
    // The pixels are read where they are, not copied.
    const QImage image(reinterpret_cast<const uchar*>(c.pixels), c.size, c.size, qsizetype(c.size) * 4,
                       QImage::Format(c.format));
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(f.name, pixmap);
    return pixmap;
}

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
        QPixmap pixmap = Load(Nearest(size));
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
    std::vector<SizedFile> sizes = SizesOf(p);
    if (sizes.empty()) return {};
    // The icon owns its engine.
    return QIcon(new PictureEngine(std::move(sizes)));
}

QPixmap PicturePixmap(const tk::Picture& p) {
    if (p.empty()) return {};
    for (const SizedFile& f : SizesOf(p)) {
        if (f.size == QSize(32, 32)) return Load(f);
    }
    return {};
}

}  // namespace qtui
