#include "qt/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "qt/BitmapFont.h"
#include "qt/LineBound.h"

namespace qtui {

namespace {

struct Substitute {
    const char* windowsFamily;
    std::array<const char*, 2> replacements;
};

// Metric twins first, then a wider relative that every desktop has.
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
};

const Substitute* SubstituteFor(const QString& family) {
    for (const Substitute& s : kSubstitutes) {
        if (family.compare(QLatin1String(s.windowsFamily), Qt::CaseInsensitive) == 0) return &s;
    }
    return nullptr;
}

// The family itself where installed, else its first installed substitute.
// The machine's families are listed once; asking Qt family by family would
// have fontconfig work out each one's aliases.
QString LookUpInstalled(const QString& family) {
    const Substitute* s = SubstituteFor(family);
    if (s == nullptr) return family;
    const QStringList installed = QFontDatabase::families();
    // The loaded strike stands in at one size only; every other size asks
    // for a substitute that scales.
    const bool onlyTheStrike = family.compare(BitmapFamily(), Qt::CaseInsensitive) == 0;
    if (!onlyTheStrike && installed.contains(family, Qt::CaseInsensitive)) return family;
    for (const char* r : s->replacements) {
        if (installed.contains(QLatin1String(r), Qt::CaseInsensitive)) return QLatin1String(r);
    }
    return family;
}

bool Fits(QSize need, QSize room) { return need.width() <= room.width() && need.height() <= room.height(); }

// The largest size below the font's own that the first measurement says
// fits, or none.
int PredictedSize(QSize measured, int px, QSize room, const NeedAtSize& predict) {
    for (int p = px - 1; p >= kMinPixelSize; --p) {
        if (Fits(predict(measured, px, p), room)) return p;
    }
    return 0;
}

}  // namespace

void InstallFontSubstitutes() {
    for (const Substitute& s : kSubstitutes) {
        // A family that is loaded needs none: Qt asks for substitutes only
        // where a family is missing, and each engine of that family would
        // otherwise look up the machine's fallback fonts as it loads.
        if (BitmapFamily().compare(QLatin1String(s.windowsFamily), Qt::CaseInsensitive) == 0) continue;
        QStringList replacements;
        for (const char* r : s.replacements) replacements << QLatin1String(r);
        QFont::insertSubstitutions(QLatin1String(s.windowsFamily), replacements);
    }
}

QString InstalledFamily(const QString& family) {
    // Families do not come and go while the program runs, but for the strike
    // loaded or given up.
    static QHash<QString, QString> known;
    static QString strike;
    if (strike != BitmapFamily()) {
        known.clear();
        strike = BitmapFamily();
    }
    if (auto it = known.constFind(family); it != known.cend()) return *it;
    return *known.insert(family, LookUpInstalled(family));
}

namespace {

int EmPixels(const tk::Font& f) { return std::max(1, static_cast<int>(std::lround(f.size * 96.0f / 72.0f))); }

bool HeldByStrike(const tk::Font& f) {
    return !BitmapFamily().isEmpty() && EmPixels(f) == kStrikeEmPixels &&
           QString::fromStdString(f.name).compare(BitmapFamily(), Qt::CaseInsensitive) == 0;
}

}  // namespace

QFont DialogFont(const tk::Font& f) { return HeldByStrike(f) ? BitmapFont(f.bold) : SubstituteFont(f); }

QFont SubstituteFont(const tk::Font& f) {
    QFont font(InstalledFamily(QString::fromStdString(f.name)));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(EmPixels(f));
    font.setBold(f.bold);
    // Set, not left to the window's font, which may be the overstruck strike.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    // Whole-pixel glyph positions, as the bitmap fonts of the time had.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QSize ScaledNeed(QSize measured, int measuredPx, int px) {
    // Rounded down: a size the estimate lets through is measured anyway.
    return QSize(measured.width() * px / measuredPx, measured.height() * px / measuredPx);
}

NeedAtSize WrappedNeed(const QFont& font, const QString& text, int width) {
    // The paragraphs are measured once, at the font's own size, and only if
    // the text does not fit at that size.
    return [font, text, width, widths = std::vector<int>()](QSize measured, int measuredPx, int px) mutable {
        const QFontMetrics fm(font);
        if (widths.empty()) {
            for (const QString& paragraph : ShownCaption(text).split(QLatin1Char('\n'))) {
                widths.push_back(fm.horizontalAdvance(paragraph));
            }
        }
        int lines = 0;
        for (int w : widths) lines += std::max(1, (w * px / measuredPx + width - 1) / std::max(1, width));
        return QSize(measured.width() * px / measuredPx, lines * (fm.height() * px / measuredPx));
    };
}

QFont FitFont(const QFont& font, QSize room, const TextNeed& need, const NeedAtSize& predict) {
    if (IsBitmapStrike(font)) {
        // The strike has one size. Bold that it does not fit is tried
        // without the overstrike, its pixel per glyph, keeping the size of
        // the captions around it; what still does not fit is shrunk in the
        // substitute instead of being cut off.
        if (Fits(need(font), room)) return font;
        if (font.bold()) {
            const QFont regular = BitmapFont(false);
            if (Fits(need(regular), room)) return regular;
        }
        return FitFont(SubstituteFont(tk::Font{"MS Sans Serif", 8.25f, font.bold()}), room, need, predict);
    }
    const int px = font.pixelSize();
    const QSize measured = need(font);
    if (Fits(measured, room) || px <= kMinPixelSize) return font;
    QFont smaller = font;
    const int predicted = PredictedSize(measured, px, room, predict);
    for (int p = predicted; p >= kMinPixelSize; --p) {
        smaller.setPixelSize(p);
        if (Fits(need(smaller), room)) return smaller;
    }
    smaller.setPixelSize(kMinPixelSize);
    return smaller;
}

std::optional<QPoint> InkShift(const QFont& font, const QRect& room, int flags, const QString& text) {
    if (!IsBitmapStrike(font) || text.contains(QLatin1Char('\n'))) return std::nullopt;
    const QFontMetrics fm(font);
    const QRect cells = fm.boundingRect(room, flags, text);
    const QString shown = (flags & Qt::TextShowMnemonic) != 0 ? ShownCaption(text) : text;
    QRect ink = fm.tightBoundingRect(shown).translated(cells.left(), cells.top() + fm.ascent());
    if (Overstruck(font)) ink.setRight(ink.right() + 1);
    if (ink.width() > room.width() || ink.height() > room.height()) return std::nullopt;
    // The smallest move that brings the pixels inside.
    const auto into = [](int low, int high, int roomLow, int roomHigh) {
        return high > roomHigh ? roomHigh - high : low < roomLow ? roomLow - low : 0;
    };
    return QPoint(into(ink.left(), ink.right(), room.left(), room.right()),
                  into(ink.top(), ink.bottom(), room.top(), room.bottom()));
}

const QFont& FittedFont::Fit(const QFont& font, const QString& text, QSize room, int flags, const TextNeed& need,
                             const NeedAtSize& predict) {
    if (done_ && font == font_ && text == text_ && room == room_ && flags == flags_) return fitted_;
    font_ = font;
    text_ = text;
    room_ = room;
    flags_ = flags;
    done_ = true;
    fitted_ = text.isEmpty() ? font : FitFont(font, room, need, predict);
    return fitted_;
}

const QFont& FittedFont::FitLine(const QFont& font, const QString& caption, int width) {
    const QString shown = ShownCaption(caption);
    return Fit(font, shown, QSize(width, kAnyLength), 0, [&](const QFont& f) {
        // A caption proved to fit is not laid out here; Qt lays it out to draw it.
        if (const auto bound = LineWidthBound(f, shown); bound && *bound <= width) return QSize(*bound, 0);
        return QSize(QFontMetrics(f).horizontalAdvance(shown), 0);
    });
}

QString ShownCaption(const QString& caption) {
    if (!caption.contains(QLatin1Char('&'))) return caption;
    QString out(caption.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        *to++ = caption[i];
    }
    out.truncate(to - out.constData());
    return out;
}

QString FromModel(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

}  // namespace qtui
