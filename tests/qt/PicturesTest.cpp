// The program's pictures on the Qt front end: an icon reads a size of its
// picture only once that size is drawn, and draws as Qt's own icon of the
// same files would.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmapCache>

#include "qt/Pictures.h"

namespace qttest {
namespace {

const QString kSmall = ":/tarvik95/icons/tarvik95-32.png";
const QString kLarge = ":/tarvik95/icons/tarvik95-48.png";

bool Read(const QString& file) {
    QPixmap unused;
    return QPixmapCache::find(file, &unused);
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

}  // namespace
}  // namespace qttest
