// The program's pictures on the Qt front end: an icon makes a size of its
// picture only once that size is drawn, and draws as Qt's own icon of the
// PNG files would; the pixels compiled in are those files decoded.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

#include <vector>

#include "qt/CompiledPictures.h"
#include "qt/Pictures.h"

namespace qttest {
namespace {

const QString kSmall = QStringLiteral(TARVIK_SOURCE_DIR "/data/icons/tarvik95-32.png");
const QString kLarge = QStringLiteral(TARVIK_SOURCE_DIR "/data/icons/tarvik95-48.png");

// Whether a size's pixmap was made: it is kept by its file's name.

bool Read(const QString& file) {
    QPixmap unused;
    return QPixmapCache::find(file.section(QLatin1Char('/'), -1), &unused);
}

QImage Decoded(const QString& file) {
    QImageReader reader(file, "png");
    return reader.read();
}

TEST(PictureIconTest, ReadsASizeOnlyWhenItIsDrawn) {
    QPixmapCache::clear();
    const QIcon icon = qtui::PictureIcon(tk::Picture{"tarvik95"});
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(32, 32), QSize(48, 48)}));
    EXPECT_FALSE(Read(kSmall) || Read(kLarge)) << "nothing drawn yet";
    EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16));
    EXPECT_TRUE(Read(kSmall));
    EXPECT_FALSE(Read(kLarge)) << "the small size serves a caption's icon";
    EXPECT_EQ(icon.pixmap(48, 48).size(), QSize(48, 48));
    EXPECT_TRUE(Read(kLarge));
    EXPECT_TRUE(qtui::PictureIcon(tk::Picture{"no-such-picture"}).isNull());
}

TEST(PictureIconTest, DrawsAsQtsOwnIconOfTheSameFiles) {
    QIcon qts;
    qts.addFile(kSmall, QSize(32, 32));
    qts.addFile(kLarge, QSize(48, 48));
    const QIcon ours = qtui::PictureIcon(tk::Picture{"tarvik95"});
    for (int size : {16, 24, 32, 40, 48, 64}) {
        SCOPED_TRACE(size);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            EXPECT_EQ(ours.pixmap(size, size, mode).toImage(), qts.pixmap(size, size, mode).toImage()) << mode;
        }
    }
    EXPECT_EQ(qtui::PicturePixmap(tk::Picture{"tarvik95"}).toImage(),
              QImage(kSmall).convertToFormat(qts.pixmap(32, 32).toImage().format()));
}

TEST(PictureIconTest, CompiledInPixelsAreItsFilesDecoded) {
    std::vector<QString> compiled;
    for (const qtui::compiled::Picture& c : qtui::compiled::kPictures) {
        const QString file = QStringLiteral(TARVIK_SOURCE_DIR "/data/icons/%1-%2.png").arg(c.name).arg(c.size);
        SCOPED_TRACE(file.toStdString());
        const QImage decoded = Decoded(file);
        ASSERT_FALSE(decoded.isNull());
        const QImage pixels(reinterpret_cast<const uchar*>(c.pixels), c.size, c.size, qsizetype(c.size) * 4,
                            QImage::Format(c.format));
        EXPECT_EQ(pixels.format(), decoded.format());
        EXPECT_EQ(pixels, decoded);
        compiled.push_back(file);
    }
    EXPECT_EQ(compiled, std::vector<QString>({kSmall, kLarge}));
}

}  // namespace
}  // namespace qttest
