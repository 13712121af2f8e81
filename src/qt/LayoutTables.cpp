/*
 * Reads just enough of a font's GSUB and GPOS tables to tell whether shaping could change a line
 * of glyphs. Both entry points follow the header's offset to the lookup list; LigatureRuns then
 * descends through lookups, subtables and ligature sets, gathering runs, while PositionsNothing
 * stops at the lookup count. Offsets count from the start of the structure that holds them, so
 * each is added to that structure's position. A failed read gives up the whole table, since a
 * partial list would pass for a complete one.
 */
#include "qt/LayoutTables.h"

namespace qtui {

namespace {

// Big-endian fields of an OpenType table, every read checked against its
// end: a damaged font yields no fields, never bytes past the table.
class Table {
public:
    explicit Table(QByteArrayView bytes) : bytes_(bytes) {}

    std::optional<std::uint16_t> U16(qsizetype at) const {
        // In a table of 10 bytes a field can start at 8 but not at 9.
        if (at < 0 || at + 2 > bytes_.size()) return std::nullopt;
        // Plain char may be signed: without the cast, a low byte of 0xF0 would set the high byte's
        // bits too.
        const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes_[i]); };
        return static_cast<std::uint16_t>(byte(at) << 8 | byte(at + 1));
    }

private:
    QByteArrayView bytes_;
};

// The glyphs a coverage table lists, in coverage order.
std::optional<std::vector<std::uint16_t>> Coverage(const Table& t, qsizetype at) {
    const auto format = t.U16(at), count = t.U16(at + 2);
    if (!format || !count) return std::nullopt;
    std::vector<std::uint16_t> glyphs;
    for (qsizetype i = 0; i < *count; ++i) {
        if (*format == 1) {
            const auto g = t.U16(at + 4 + 2 * i);
            if (!g) return std::nullopt;
            glyphs.push_back(*g);
        } else if (*format == 2) {
            // Here the count is of ranges, six bytes each: first 10 and last 12 give the glyphs
            // 10, 11 and 12.
            const auto first = t.U16(at + 4 + 6 * i), last = t.U16(at + 6 + 6 * i);
            if (!first || !last || *last < *first) return std::nullopt;
            // The counter is wider than a glyph number, so a range that ends at 0xFFFF still ends.
            for (unsigned g = *first; g <= *last; ++g) glyphs.push_back(static_cast<std::uint16_t>(g));
        } else {
            return std::nullopt;
        }
    }
    return glyphs;
}

// The runs of one ligature subtable; only the first glyphs where the
// lookup may skip glyphs inside a ligature.
bool AddLigatures(const Table& t, qsizetype at, bool adjacent, std::vector<GlyphRun>& runs) {
    const auto format = t.U16(at), coverageAt = t.U16(at + 2), sets = t.U16(at + 4);
    // A format that could not be read also compares unequal to 1 and fails here.
    if (format != 1 || !coverageAt || !sets) return false;
    const auto firsts = Coverage(t, at + *coverageAt);
    // Set s belongs to the covered glyph s, so the indexing below needs a glyph for each set.
    if (!firsts || firsts->size() < *sets) return false;
    for (qsizetype s = 0; s < *sets; ++s) {
        const auto setAt = t.U16(at + 6 + 2 * s);
        if (!setAt) return false;
        const qsizetype set = at + *setAt;
        const auto count = t.U16(set);
        if (!count) return false;
        for (qsizetype l = 0; l < *count; ++l) {
            const auto ligAt = t.U16(set + 2 + 2 * l);
            if (!ligAt) return false;
            const qsizetype lig = set + *ligAt;
            const auto components = t.U16(lig + 2);
            if (!components || *components == 0) return false;
            GlyphRun run{(*firsts)[s]};
            // The component count includes the first glyph, known from the coverage: with 3
            // components, two more are read, at lig + 4 and lig + 6.
            for (qsizetype c = 1; adjacent && c < *components; ++c) {
                const auto g = t.U16(lig + 4 + 2 * (c - 1));
                if (!g) return false;
                run.push_back(*g);
            }
            runs.push_back(std::move(run));
        }
    }
    return true;
}

constexpr std::uint16_t kLigatureSubstitution = 4;
// Flags other than right-to-left let a lookup skip glyphs of some kinds.
constexpr std::uint16_t kRightToLeft = 0x0001;

}  // namespace

std::optional<std::vector<GlyphRun>> LigatureRuns(QByteArrayView gsub) {
    std::vector<GlyphRun> runs;
    if (gsub.isEmpty()) return runs;
    const Table t(gsub);
    const auto lookupListAt = t.U16(8);
    if (!lookupListAt) return std::nullopt;
    if (*lookupListAt == 0) return runs;
    const qsizetype list = *lookupListAt;
    const auto lookups = t.U16(list);
    if (!lookups) return std::nullopt;
    for (qsizetype i = 0; i < *lookups; ++i) {
        const auto lookupAt = t.U16(list + 2 + 2 * i);
        if (!lookupAt) return std::nullopt;
        const qsizetype lookup = list + *lookupAt;
        const auto type = t.U16(lookup), flags = t.U16(lookup + 2), subtables = t.U16(lookup + 4);
        if (type != kLigatureSubstitution || !flags || !subtables) return std::nullopt;
        // Flags 0 and 1 both leave the glyphs adjacent; 8 does not.
        const bool adjacent = (*flags & ~kRightToLeft) == 0;
        for (qsizetype s = 0; s < *subtables; ++s) {
            const auto subtableAt = t.U16(lookup + 6 + 2 * s);
            if (!subtableAt || !AddLigatures(t, lookup + *subtableAt, adjacent, runs)) return std::nullopt;
        }
    }
    return runs;
}

bool PositionsNothing(QByteArrayView gpos) {
    if (gpos.isEmpty()) return true;
    const Table t(gpos);
    const auto lookupListAt = t.U16(8);
    if (!lookupListAt) return false;
    if (*lookupListAt == 0) return true;
    // An unreadable count is not equal to zero, so the answer is then false.
    return t.U16(*lookupListAt) == std::uint16_t{0};
}

}  // namespace qtui
