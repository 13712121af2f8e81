#pragma once
#include <QByteArrayView>
#include <cstdint>
#include <optional>
#include <vector>

namespace qtui {

// A run of glyphs, in order, that a font's substitutions may replace.
using GlyphRun = std::vector<std::uint16_t>;

// Every run that the substitution table ("GSUB") may replace, whichever of
// its features the shaper turns on: each ligature's glyphs, or only its
// first glyph where its lookup may skip glyphs between them. A line that
// holds none of these runs comes out of the table unchanged. None where the
// table holds anything but ligatures, or cannot be read: then nothing is
// known to come out unchanged. An empty table replaces nothing.
[[nodiscard]] std::optional<std::vector<GlyphRun>> LigatureRuns(QByteArrayView gsub);

// Whether the positioning table ("GPOS") moves no glyph: it is empty or
// has no lookups. A table that cannot be read may move any.
[[nodiscard]] bool PositionsNothing(QByteArrayView gpos);

}  // namespace qtui
