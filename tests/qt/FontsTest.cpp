// Fonts on the Qt front end: the family asked for by its installed name, and
// captions fitted to their room from one measurement as well as by trying
// every size, and fitted again only when something changed. Fitting is
// tried on the substitute, which scales; the bitmap strike has one size.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>

#include "qt/BitmapFont.h"
#include "qt/Fonts.h"

namespace qttest {
namespace {

// The largest size from the font's own down to the smallest that fits,
// trying each; the smallest when none does.
int SizeTryingEach(const QFont& font, QSize room, const qtui::TextNeed& need) {
    QFont f = font;
    for (int px = font.pixelSize(); px > qtui::kMinPixelSize; --px) {
        f.setPixelSize(px);
        const QSize n = need(f);
        if (n.width() <= room.width() && n.height() <= room.height()) return px;
    }
    return qtui::kMinPixelSize;
}

struct Counted {
    qtui::TextNeed need;
    int calls = 0;
    qtui::TextNeed Counting() {
        return [this](const QFont& f) {
            ++calls;
            return need(f);
        };
    }
};

TEST(DialogFontTest, AsksForAnInstalledFamilyByName) {
    for (const tk::Font& f : {tk::Font{}, tk::Font{"MS Sans Serif", 8.25f, true}, tk::Font{"Arial", 10, false},
                              tk::Font{"MS Sans Serif", 13.5f, true}}) {
        SCOPED_TRACE(f.name + " " + std::to_string(f.size));
        const QFont font = qtui::DialogFont(f);
        EXPECT_TRUE(QFontDatabase::families().contains(font.family())) << font.family().toStdString();
        EXPECT_EQ(QFontInfo(font).family(), font.family()) << "matched as asked, with nothing to search";
    }
    EXPECT_EQ(qtui::SubstituteFont(tk::Font{}).pixelSize(), 11);
    EXPECT_NE(qtui::SubstituteFont(tk::Font{}).family(), qtui::BitmapFamily()) << "the substitute scales";
    EXPECT_EQ(qtui::InstalledFamily("No Such Family"), "No Such Family") << "left to Qt's own matching";
}

TEST(FitFontTest, GivesWhatTryingEverySizeGivesFromAFewMeasurements) {
    const QFont regular = qtui::SubstituteFont(tk::Font{});
    const QFont bold = qtui::SubstituteFont(tk::Font{"MS Sans Serif", 8.25f, true});
    struct Case {
        const char* caption;
        const QFont* font;
    };
    for (const Case& c :
         {Case{"&Default Boot Menu Option:", &regular}, Case{"Restore &Original Configuration", &bold},
          Case{"&Boot Drive:", &regular}, Case{"Enable Boot &Keys (F4, F5, F6 and F8)", &regular}, Case{"OK", &bold}}) {
        const QString shown = qtui::ShownCaption(c.caption);
        Counted line{[&](const QFont& f) { return QSize(QFontMetrics(f).horizontalAdvance(shown), 0); }};
        const int widest = line.need(*c.font).width();
        for (int width = widest + 2; width >= widest * 2 / 3; width -= 3) {
            SCOPED_TRACE(std::string(c.caption) + " in " + std::to_string(width) + " px");
            const QSize room(width, qtui::kAnyLength);
            line.calls = 0;
            const QFont fitted = qtui::FitFont(*c.font, room, line.Counting());
            EXPECT_EQ(fitted.pixelSize(), SizeTryingEach(*c.font, room, line.need));
            EXPECT_EQ(fitted.bold(), c.font->bold());
            EXPECT_LE(line.calls, width >= widest ? 1 : 3);
        }
    }
}

TEST(FitFontTest, WrappedTextShrinksOnlyAsFarAsItsLinesNeed) {
    const QFont font = qtui::SubstituteFont(tk::Font{});
    const QString text = "WARNING: These settings can cause Windows 95 to fail to load.  Use them at your own risk...";
    for (int height : {60, 30, 26, 24, 20, 16, 12}) {
        SCOPED_TRACE(height);
        const QRect room(0, 0, 250, height);
        const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
        Counted wrapped{[&](const QFont& f) { return QFontMetrics(f).boundingRect(room, flags, text).size(); }};
        const QFont fitted =
            qtui::FitFont(font, room.size(), wrapped.Counting(), qtui::WrappedNeed(font, text, room.width()));
        EXPECT_EQ(fitted.pixelSize(), SizeTryingEach(font, room.size(), wrapped.need));
        if (fitted == font) {
            EXPECT_EQ(wrapped.calls, 1) << "fits at its own size";
        }
    }
}

TEST(FittedFontTest, MeasuresAgainOnlyWhenTheTextTheRoomOrTheFontChanges) {
    const QFont font = qtui::SubstituteFont(tk::Font{});
    int calls = 0;
    const auto need = [&](const QFont& f) {
        ++calls;
        return QSize(QFontMetrics(f).horizontalAdvance("Instant Help"), 0);
    };
    qtui::FittedFont fitted;
    const QSize room(200, qtui::kAnyLength);
    fitted.Fit(font, "Instant Help", room, 0, need);
    fitted.Fit(font, "Instant Help", room, 0, need);
    EXPECT_EQ(calls, 1) << "the same caption in the same room";
    fitted.Fit(font, "Instant Help", QSize(210, qtui::kAnyLength), 0, need);
    fitted.Fit(font, "Other", QSize(210, qtui::kAnyLength), 0, need);
    QFont bold = font;
    bold.setBold(true);
    fitted.Fit(bold, "Other", QSize(210, qtui::kAnyLength), 0, need);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(fitted.Fit(font, "", room, 0, need), font) << "nothing to fit";
    EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace qttest
