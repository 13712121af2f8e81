#include "qt/LineBound.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "qt/BitmapFont.h"
#include "qt/Fonts.h"
#include "qt/LayoutTables.h"

namespace qtui {

namespace {

// The characters the table holds: printable Latin-1, which Qt shapes as
// one glyph each, none of them a mark or a control.
bool Tabled(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff);
}

// The strike at one weight: each character's glyph and advance, read from
// the font engine Qt measures with, when first asked for.
class StrikeAdvances {
public:
    explicit StrikeAdvances(const QFont& font) : raw_(QRawFont::fromFont(font)) {
        glyph_.fill(kUnread);
        if (!raw_.isValid() || !PositionsNothing(raw_.fontTable("GPOS"))) return;
        // Tables that move or replace glyphs outside the OpenType ones.
        for (const char* tag : {"kern", "kerx", "morx", "mort"}) {
            if (!raw_.fontTable(tag).isEmpty()) return;
        }
        auto runs = LigatureRuns(raw_.fontTable("GSUB"));
        if (!runs) return;
        runs_ = std::move(*runs);
        usable_ = true;
    }

    // Each character's advance, in order; false where the strike cannot
    // vouch for them.
    bool Advances(QStringView line, std::vector<qreal>& advances) {
        if (!usable_) return false;
        std::array<char16_t, 256> unread;
        std::size_t count = 0;
        for (const QChar c : line) {
            if (!Tabled(c)) return false;
            if (glyph_[c.unicode()] == kUnread) {
                glyph_[c.unicode()] = kAsked;
                unread[count++] = c.unicode();
            }
        }
        if (count > 0) Read(QString(reinterpret_cast<const QChar*>(unread.data()), static_cast<qsizetype>(count)));
        std::vector<quint32> glyphs;
        glyphs.reserve(line.size());
        advances.clear();
        advances.reserve(line.size());
        for (const QChar c : line) {
            const quint32 g = glyph_[c.unicode()];
            if (g == 0) return false;  // drawn from a fallback font
            glyphs.push_back(g);
            advances.push_back(advance_[c.unicode()]);
        }
        return !Replaced(glyphs);
    }

private:
    static constexpr quint32 kUnread = ~quint32{0}, kAsked = kUnread - 1;

    // All the characters in one call to the engine.
    void Read(const QString& chars) {
        const QList<quint32> glyphs = raw_.glyphIndexesForString(chars);
        const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs);
        if (glyphs.size() != chars.size() || advances.size() != chars.size()) {
            for (const QChar c : chars) glyph_[c.unicode()] = 0;
            return;
        }
        for (qsizetype i = 0; i < chars.size(); ++i) {
            glyph_[chars[i].unicode()] = glyphs[i];
            advance_[chars[i].unicode()] = advances[i].x();
        }
    }

    bool Replaced(const std::vector<quint32>& glyphs) const {
        return std::any_of(runs_.begin(), runs_.end(), [&](const GlyphRun& run) {
            return std::search(glyphs.begin(), glyphs.end(), run.begin(), run.end()) != glyphs.end();
        });
    }

    QRawFont raw_;
    bool usable_ = false;
    std::vector<GlyphRun> runs_;
    std::array<quint32, 256> glyph_;
    std::array<qreal, 256> advance_{};
};

struct Cached {
    QString family;
    int weight;
    std::unique_ptr<StrikeAdvances> advances;
};

// One table per weight of the loaded strike. Never destroyed: its engines
// must not outlive the application.
StrikeAdvances& AdvancesOf(const QFont& font) {
    static auto* cache = new std::vector<Cached>();
    const QString family = BitmapFamily();
    std::erase_if(*cache, [&](const Cached& c) { return c.family != family; });
    for (const Cached& c : *cache) {
        if (c.weight == font.weight()) return *c.advances;
    }
    return *cache->emplace_back(Cached{family, font.weight(), std::make_unique<StrikeAdvances>(font)}).advances;
}

// Spacing that adds the same to every glyph, or none.
std::optional<qreal> ExtraPerGlyph(const QFont& font) {
    if (font.letterSpacingType() != QFont::AbsoluteSpacing || font.letterSpacing() < 0) return std::nullopt;
    if (font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase) return std::nullopt;
    if (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched) return std::nullopt;
    return font.letterSpacing();
}

constexpr int kKnownFlags = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextShowMnemonic | Qt::TextWordWrap;

// Each shown character's advance with its spacing; false where the strike
// cannot vouch for them.
bool BoundAdvances(const QFont& font, QStringView line, std::vector<qreal>& advances) {
    if (!IsBitmapStrike(font) || font.italic()) return false;
    const std::optional<qreal> extra = ExtraPerGlyph(font);
    if (!extra || !AdvancesOf(font).Advances(line, advances)) return false;
    for (qreal& a : advances) a += *extra;
    return true;
}

bool Alphanumeric(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Whether a line may break before the character at `at`: after spaces,
// between characters that no rule of Unicode's line breaking keeps
// together there (no opening bracket or quote before, a letter or digit
// after). Qt may break in more places; never in fewer.
bool BreaksBefore(QStringView text, qsizetype at) {
    if (at <= 0 || at >= text.size() || !Alphanumeric(text[at]) || text[at - 1] != QLatin1Char(' ')) return false;
    qsizetype before = at - 1;
    while (before >= 0 && text[before] == QLatin1Char(' ')) --before;
    if (before < 0) return false;
    const QChar c = text[before];
    return Alphanumeric(c) || QStringView(u".,;:!?)").contains(c);
}

struct Lines {
    int count = 0;
    qreal widest = 0;
};

// The lines a paragraph takes at most, and the widest of Qt's lines at
// most, or none where a part that may not break is wider than the width:
// greedy breaking, as Qt's, of widths at least Qt's, at only some of the
// places Qt may break, ends each line no later than Qt's. Qt's lines may
// thus end later: each is within the width, but for its last one's
// trailing spaces.
std::optional<Lines> WrappedLines(QStringView text, const std::vector<qreal>& advances, qreal overhang, int width) {
    Lines lines{1, 0};
    qreal line = 0, pending = 0;  // the line so far, and its trailing spaces
    qsizetype at = 0;
    while (at < text.size()) {
        // One part: up to the next place a line may break.
        qreal ink = 0, spaces = 0;
        qsizetype end = at;
        do {
            if (text[end] == QLatin1Char(' ')) {
                spaces += advances[end];
            } else {
                ink += spaces + advances[end];
                spaces = 0;
            }
            ++end;
        } while (end < text.size() && !BreaksBefore(text, end));
        if (ink + overhang > width) return std::nullopt;
        if (line > 0 && line + pending + ink + overhang > width) {
            ++lines.count;
            line = 0;
            pending = 0;
        }
        line += pending + ink;
        pending = spaces;
        at = end;
    }
    // The last line's trailing spaces count; Qt's last line is part of it.
    lines.widest = lines.count > 1 ? std::max<qreal>(width, line + pending) : line + pending;
    return lines;
}

}  // namespace

std::optional<int> LineWidthBound(const QFont& font, QStringView line) {
    std::vector<qreal> advances;
    if (!BoundAdvances(font, line, advances)) return std::nullopt;
    qreal sum = 0;
    for (qreal a : advances) sum += a;
    return static_cast<int>(std::ceil(sum));
}

std::optional<QSize> CellsBound(const QFont& font, QStringView text, int flags, int width) {
    if ((flags & ~kKnownFlags) != 0) return std::nullopt;
    const QString shown = (flags & Qt::TextShowMnemonic) != 0 ? ShownCaption(text.toString()) : text.toString();
    const bool wrapped = (flags & Qt::TextWordWrap) != 0;
    const QFontMetricsF fm(font);
    const qreal overhang = wrapped ? std::max(0.0, -fm.minRightBearing()) : 0;
    Lines all;
    std::vector<qreal> advances;
    for (const QStringView paragraph : QStringView(shown).split(QLatin1Char('\n'))) {
        if (!BoundAdvances(font, paragraph, advances)) return std::nullopt;
        Lines lines{1, 0};
        if (wrapped) {
            const auto broken = WrappedLines(paragraph, advances, overhang, width);
            if (!broken) return std::nullopt;
            lines = *broken;
        } else {
            for (qreal a : advances) lines.widest += a;
        }
        all.count += lines.count;
        all.widest = std::max(all.widest, lines.widest);
    }
    const int lineHeight = static_cast<int>(std::ceil(fm.ascent() + fm.descent() + std::max(0.0, fm.leading())));
    return QSize(static_cast<int>(std::ceil(all.widest + overhang)), all.count * lineHeight);
}

}  // namespace qtui
