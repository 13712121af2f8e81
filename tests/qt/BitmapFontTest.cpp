// The bitmap strike of the dialog font: 8.25 pt captions in its 13 px
// strike, bold drawn overstruck one pixel to the right and one pixel wider
// per glyph, other sizes in the substitute, and a caption the strike cannot
// fit drawn without the overstrike or, failing that, shrunk in the
// substitute. Skipped where the strike is not loaded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include "qt/BitmapFont.h"
#include "qt/Fonts.h"

namespace qttest {
namespace {

class BitmapFontTest : public testing::Test {
protected:
    void SetUp() override {
        if (qtui::BitmapFamily().isEmpty()) GTEST_SKIP() << "the bitmap strike is not loaded (fonts-wine)";
    }
};

// A caption as the style draws it, black on white.
QImage Drawn(const QFont& font, const QString& text) {
    QImage image(240, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::black);
    QApplication::style()->drawItemText(&p, image.rect().adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, palette,
                                        true, text, QPalette::WindowText);
    return image;
}

TEST_F(BitmapFontTest, DialogCaptionsUseTheStrikeAndOtherSizesTheSubstitute) {
    struct Case {
        tk::Font font;
        bool strike;
    };
    for (const Case& c : {Case{{"MS Sans Serif", 8.25f, false}, true}, Case{{"MS Sans Serif", 8.25f, true}, true},
                          Case{{"MS Sans Serif", 13.5f, true}, false}, Case{{"MS Sans Serif", 15.0f, true}, false},
                          Case{{"MS Sans Serif", 17.25f, true}, false}, Case{{"Arial", 8.25f, false}, false}}) {
        SCOPED_TRACE(c.font.name + " " + std::to_string(c.font.size) + (c.font.bold ? " bold" : ""));
        const QFontInfo info(qtui::DialogFont(c.font));
        EXPECT_EQ(info.family() == qtui::BitmapFamily(), c.strike) << info.family().toStdString();
        if (c.strike) {
            EXPECT_EQ(info.pixelSize(), qtui::kStrikePixels);
        }
    }
}

TEST_F(BitmapFontTest, BoldIsTheRegularGlyphsOverstruckOnePixelRight) {
    const QFont regular = qtui::DialogFont(tk::Font{"MS Sans Serif", 8.25f, false});
    const QFont bold = qtui::DialogFont(tk::Font{"MS Sans Serif", 8.25f, true});
    EXPECT_FALSE(qtui::Overstruck(regular));
    EXPECT_TRUE(qtui::Overstruck(bold));
    for (const QString& text : {QString("OK"), QString("Instant Help"), QString("What is a Boot Drive?")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(QFontMetrics(bold).horizontalAdvance(text),
                  QFontMetrics(regular).horizontalAdvance(text) + text.size())
            << "one pixel wider per glyph";
        // Each glyph of the bold text is the regular glyph drawn at its own
        // (wider) place and again one pixel to the right.
        QImage expected(240, 20, QImage::Format_RGB32);
        expected.fill(Qt::white);
        int x = 2;
        for (const QChar ch : text) {
            const QImage glyph = Drawn(regular, QString(ch));
            // The glyph was drawn at x = 2; it goes to x and x + 1.
            for (int dx : {x - 2, x - 1}) {
                for (int y = 0; y < glyph.height(); ++y) {
                    for (int gx = 2; gx < glyph.width() && gx + dx < expected.width(); ++gx) {
                        const QRgb ink = glyph.pixel(gx, y);
                        if (ink != QColor(Qt::white).rgb()) expected.setPixel(gx + dx, y, ink);
                    }
                }
            }
            x += QFontMetrics(regular).horizontalAdvance(ch) + 1;
        }
        EXPECT_EQ(Drawn(bold, text), expected);
    }
}

TEST_F(BitmapFontTest, BoldTooWideLosesTheOverstrikeAndTooWideForThatTheStrike) {
    const QFont bold = qtui::DialogFont(tk::Font{"MS Sans Serif", 8.25f, true});
    const QFont regular = qtui::DialogFont(tk::Font{"MS Sans Serif", 8.25f, false});
    const QString text = "Restore Original Configuration";
    const auto need = [&](const QFont& f) { return QSize(QFontMetrics(f).horizontalAdvance(text), 0); };
    const auto room = [](int width) { return QSize(width, qtui::kAnyLength); };
    const int wide = need(bold).width(), plain = need(regular).width();
    EXPECT_EQ(qtui::FitFont(bold, room(wide), need), bold) << "fits: the strike as it is";
    EXPECT_EQ(qtui::FitFont(bold, room(wide - 1), need), regular) << "the same size without the overstrike";
    for (const QFont* font : {&bold, &regular}) {
        const QFont fitted = qtui::FitFont(*font, room(plain - 10), need);
        EXPECT_NE(QFontInfo(fitted).family(), qtui::BitmapFamily());
        EXPECT_EQ(fitted.bold(), font->bold());
        EXPECT_LE(need(fitted).width(), plain - 10);
    }
}

}  // namespace
}  // namespace qttest
