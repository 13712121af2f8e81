// Proofs that a caption fits in the bitmap strike without laying it out:
// wherever a bound says a caption fits, Qt's own measurement says so too,
// for captions that fit, captions one pixel over, characters the strike
// lacks, ligatures, access keys and wrapped texts; and the font's layout
// tables, damaged or whole, are read without reading past them.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>

#include "qt/BitmapFont.h"
#include "qt/Fonts.h"
#include "qt/LayoutTables.h"
#include "qt/LineBound.h"

namespace qttest {
namespace {

class LineBoundTest : public testing::Test {
protected:
    void SetUp() override {
        if (qtui::BitmapFamily().isEmpty()) GTEST_SKIP() << "the bitmap strike is not loaded (fonts-wine)";
    }
    const std::vector<QFont> strikes_ = {qtui::BitmapFont(false), qtui::BitmapFont(true)};
};

std::string Named(const QFont& f, const QString& text) {
    return (f.bold() ? "bold \"" : "regular \"") + text.toStdString() + "\"";
}

bool Within(QSize need, QSize room) { return need.width() <= room.width() && need.height() <= room.height(); }

TEST_F(LineBoundTest, EveryCharacterOfTheStrikeIsBoundedByItsMeasurement) {
    for (const QFont& f : strikes_) {
        const QFontMetrics fm(f);
        for (char16_t u = 0x20; u <= 0xff; ++u) {
            if (u >= 0x7f && u < 0xa0) continue;
            const QString text(QChar{u});
            SCOPED_TRACE(Named(f, text));
            const auto bound = qtui::LineWidthBound(f, text);
            ASSERT_TRUE(bound.has_value()) << "the strike holds every printable Latin-1 character";
            EXPECT_GE(*bound, fm.horizontalAdvance(text));
        }
    }
}

TEST_F(LineBoundTest, OneLineCaptionsProvedToFitFitWhenMeasured) {
    struct Case {
        const char* caption;
        bool proved;  // a bound exists
    };
    const Case cases[] = {
        {"OK", true},
        {"&Cancel", true},
        {"&Boot menu", true},
        {"What is a Boot Drive?", true},
        {"AVAVA Wy To LT", true},
        {"A&&B &x &", true},
        {"  spaced  out  ", true},
        {"Wait...", false},         // the strike's ellipsis ligature
        {"TM Trade", false},        // its trade mark ligature
        {"\u03a9mega", false},      // drawn from a fallback font
        {"\u65e5\u672c", false},    // likewise
        {"Tab\there", false},       // a control character
        {"e\u0301t\u00e9", false},  // a combining mark
    };
    const int aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (const QFont& f : strikes_) {
        const QFontMetrics fm(f);
        for (const Case& c : cases) {
            const QString caption = QString::fromUtf8(c.caption);
            const QString shown = qtui::ShownCaption(caption);
            SCOPED_TRACE(Named(f, caption));
            const auto line = qtui::LineWidthBound(f, shown);
            EXPECT_EQ(line.has_value(), c.proved);
            if (line) {
                EXPECT_GE(*line, fm.horizontalAdvance(shown));
            }
            for (int align : aligns) {
                for (int mnemonic : {0, int(Qt::TextShowMnemonic)}) {
                    const int flags = align | Qt::AlignTop | mnemonic;
                    SCOPED_TRACE(flags);
                    // The room as measured, and one pixel narrower or lower.
                    const QSize cells = fm.boundingRect(QRect(0, 0, 400, 40), flags, caption).size();
                    for (const QSize room : {cells, cells - QSize(1, 0), cells - QSize(0, 1)}) {
                        const QSize measured = fm.boundingRect(QRect(QPoint(3, 5), room), flags, caption).size();
                        const auto bound = qtui::CellsBound(f, caption, flags, room.width());
                        EXPECT_EQ(bound.has_value(), c.proved);
                        if (bound && Within(*bound, room)) {
                            EXPECT_TRUE(Within(measured, room)) << "proved to fit, measured not to";
                        }
                    }
                    const auto bound = qtui::CellsBound(f, caption, flags, 400);
                    if (bound && align == Qt::AlignLeft) {
                        EXPECT_TRUE(Within(cells, *bound));
                    }
                }
            }
        }
    }
}

TEST_F(LineBoundTest, WrappedTextsProvedToFitFitWhenMeasured) {
    const QStringList texts = {
        "Starts Windows 95 with the boot menu shown, so that you can choose how it starts.",
        "Press F8 (or hold Ctrl) while \"Starting Windows 95\" shows: the menu appears.",
        "Breaks ( inside brackets ) and \" quoted \" words - dashes - and a slash / or ! marks ?",
        "  Leading and  doubled   spaces, trailing too   ",
        "One\nparagraph per line,\n\nand an empty one.",
        "Averyveryverylongwordthatcannotbreakanywhereatall and more",
        "&Access keys in a &wrapped text && more words to wrap around",
    };
    for (const QFont& f : strikes_) {
        const QFontMetrics fm(f);
        for (const QString& text : texts) {
            SCOPED_TRACE(Named(f, text));
            int proved = 0;
            for (int width = 20; width <= 420; width += 3) {
                for (int align : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
                    SCOPED_TRACE(testing::Message() << width << " " << align);
                    const int flags = align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
                    const auto bound = qtui::CellsBound(f, text, flags, width);
                    if (!bound) continue;
                    ++proved;
                    const QSize measured = fm.boundingRect(QRect(0, 0, width, 2000), flags, text).size();
                    EXPECT_LE(measured.width(), width) << "every line within the width";
                    if (align == Qt::AlignLeft) {
                        EXPECT_LE(measured.width(), bound->width());
                    }
                    EXPECT_LE(measured.height(), bound->height()) << "no more lines than the bound";
                }
            }
            EXPECT_GT(proved, 0) << "some width is proved";
        }
    }
}

TEST(LineBoundOtherFontsTest, HaveNoBound) {
    const QFont substitute = qtui::SubstituteFont(tk::Font{});
    EXPECT_FALSE(qtui::LineWidthBound(substitute, u"OK").has_value());
    EXPECT_FALSE(qtui::CellsBound(substitute, u"OK", Qt::AlignLeft, 100).has_value());
    if (qtui::BitmapFamily().isEmpty()) return;
    QFont italic = qtui::BitmapFont(false);
    italic.setItalic(true);
    QFont spaced = qtui::BitmapFont(false);
    spaced.setWordSpacing(2);
    for (const QFont& f : {italic, spaced}) EXPECT_FALSE(qtui::LineWidthBound(f, u"OK").has_value());
    EXPECT_FALSE(qtui::CellsBound(qtui::BitmapFont(false), u"OK", Qt::AlignLeft | Qt::TextExpandTabs, 100));
}

TEST_F(LineBoundTest, LayoutTablesAreReadWithinTheirBytes) {
    const QRawFont raw = QRawFont::fromFont(strikes_[0]);
    const QByteArray gsub = raw.fontTable("GSUB"), gpos = raw.fontTable("GPOS");
    const auto runs = qtui::LigatureRuns(gsub);
    ASSERT_TRUE(runs.has_value());
    const auto glyphs = [&](const char* text) {
        const QList<quint32> g = raw.glyphIndexesForString(QString::fromLatin1(text));
        return qtui::GlyphRun(g.begin(), g.end());
    };
    for (const char* ligature : {"...", "TM"}) {
        EXPECT_NE(std::find(runs->begin(), runs->end(), glyphs(ligature)), runs->end()) << ligature;
    }
    EXPECT_TRUE(qtui::PositionsNothing(gpos));
    EXPECT_TRUE(qtui::LigatureRuns({}).has_value() && qtui::LigatureRuns({})->empty()) << "no table, no ligature";
    // Cut short anywhere, a table is refused or read as far as it goes.
    for (qsizetype n = 1; n < gsub.size(); ++n) {
        const QByteArray cut = gsub.left(n);
        const auto some = qtui::LigatureRuns(cut);
        EXPECT_FALSE(some && *some == *runs) << n;
    }
    for (qsizetype n = 1; n < gpos.size(); ++n) (void)qtui::PositionsNothing(gpos.left(n));
    QByteArray other = gsub;
    other[gsub.size() - 1] = char(0xff);  // a glyph number changed: still a ligature table
    EXPECT_TRUE(qtui::LigatureRuns(other).has_value());
}

}  // namespace
}  // namespace qttest
