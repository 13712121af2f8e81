#pragma once
#include <QFont>
#include <QSize>
#include <QStringView>
#include <optional>

namespace qtui {

// Proofs that a caption fits without laying it out, for the bitmap strike:
// each bound is at least what QFontMetrics measures, taken from the
// advances of the strike's own glyphs, read once per character. None where
// the strike cannot vouch for one: for another font, a character it lacks
// (Qt would draw it from a fallback font), a run its ligatures replace,
// positioning that moves glyphs, or spacing other than a fixed extra per
// glyph.

// The width of a line of text (no "&" marks), at least horizontalAdvance.
[[nodiscard]] std::optional<int> LineWidthBound(const QFont& font, QStringView line);

// The cells a text takes in a room of the width, as lines at least as wide
// and as many as Qt lays out there: where this is within a room, so are the
// cells QFontMetrics::boundingRect gives for the text, however aligned in
// it. Alignment (Qt::Alignment), Qt::TextShowMnemonic and Qt::TextWordWrap
// are the flags it knows; none for others. A wrapped text is broken only
// where Qt may break it too, each line within the width (allowing for the
// room a line's last glyph may take past its advance); none where a part of
// it that may not break is wider.
[[nodiscard]] std::optional<QSize> CellsBound(const QFont& font, QStringView text, int flags, int width);

}  // namespace qtui
