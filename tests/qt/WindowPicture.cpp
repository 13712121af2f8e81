#include "WindowPicture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

#include <cstdlib>
#include <string>

#include "qt/BitmapFont.h"
#include "qt/Fonts.h"
#include "qt/Units.h"

namespace qttest {

namespace {

void DrawCloseBox(QPainter& p, const QRect& box, const QPalette& pal) {
    qDrawWinButton(&p, box, pal, false, &pal.brush(QPalette::Button));
    // The cross of the caption font: two lines, two pixels thick.
    p.setPen(QPen(Qt::black, 1));
    const QRect g = box.adjusted(4, 3, -5, -4);
    for (int d = 0; d < 2; ++d) {
        p.drawLine(g.topLeft() + QPoint(d, 0), g.bottomRight() + QPoint(d - 1, 0));
        p.drawLine(g.bottomLeft() + QPoint(d, 0), g.topRight() + QPoint(d - 1, 0));
    }
}

}  // namespace

QImage WindowPicture(QWidget& window) {
    const QImage client = window.grab().toImage();
    const int frame = qtui::kDialogFrame;
    const QSize outer = client.size() + QSize(2 * frame, 2 * frame + qtui::kDialogCaption);
    QImage picture(outer, QImage::Format_RGB32);
    QPainter p(&picture);
    const QPalette pal = window.palette();
    p.fillRect(picture.rect(), pal.button());
    qDrawWinPanel(&p, picture.rect(), pal, false);
    const QRect caption(frame, frame, outer.width() - 2 * frame, qtui::kDialogCaption - 1);
    p.fillRect(caption, QColor(0x00, 0x00, 0x80));
    // Without a control box Windows 95 shows neither the icon nor the close box.
    const bool controlBox = window.windowFlags() & Qt::WindowSystemMenuHint;
    const QIcon icon = window.windowIcon();
    if (controlBox && !icon.isNull()) p.drawPixmap(caption.left() + 1, caption.top() + 1, icon.pixmap(16, 16));
    QFont title = qtui::DialogFont(tk::Font{"MS Sans Serif", 8.25f, true});
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(caption.adjusted(controlBox ? 20 : 3, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter,
               window.windowTitle());
    if (controlBox) DrawCloseBox(p, QRect(caption.right() - 17, caption.top() + 2, 16, 14), pal);
    p.drawImage(frame, frame + qtui::kDialogCaption, client);
    return picture;
}

QString SaveScreenshot(const QImage& picture, const QString& name) {
    // The run with only the substitute font keeps its pictures apart.
    const QString folder = QStringLiteral(TARVIK_SCREENSHOT_DIR) +
                           (qtui::BitmapFamily().isEmpty() ? QStringLiteral("/substitute") : QString());
    QDir().mkpath(folder);
    const QString path = folder + "/" + name + ".png";
    picture.save(path);
    return path;
}

void MaybeUpdateDocs(const QString& shot) {
    const char* update = std::getenv("TARVIK_UPDATE_DOCS");
    if (update == nullptr || std::string(update) != "1") return;
    const QString docs = QStringLiteral(TARVIK_SOURCE_DIR) + "/docs/screenshot-main.png";
    QFile::remove(docs);
    EXPECT_TRUE(QFile::copy(shot, docs)) << docs.toStdString();
}

}  // namespace qttest
