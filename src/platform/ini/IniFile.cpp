/*
 * Looks up, lists and edits entries of INI text held in memory. LineScanner cuts the text into
 * lines and Classify sorts them, for both uses. The edits collect the lines, find the byte offsets
 * to change and return a new text with the rest unchanged, while the look-ups go through Index,
 * which reads only as far as needed and remembers what it found. Lines and Index hold views into
 * the caller's text, which must outlive them. Index updates its memory even in const methods,
 * without a lock, so threads must not share one.
 */
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/base/DosPath.h"

namespace platform::ini {
namespace {

enum class Kind { Other, Section, Key };

// The offsets count from the start of the text the scanner was given, which in ForEachKey is a
// section's body and not the whole text. `next` equals `end` only for a last line without a line
// end.
struct Line {
    std::size_t begin = 0;  // first byte
    std::size_t end = 0;    // just before the line end
    std::size_t next = 0;   // just after the line end
    Kind kind = Kind::Other;
    std::string_view name;   // section or key, trimmed
    std::string_view value;  // of a key, trimmed
};

Line Classify(std::string_view text, std::size_t begin, std::size_t end, std::size_t next) {
    Line line;
    line.begin = begin;
    line.end = end;
    line.next = next;
    const std::string_view content = TrimBlanks(text.substr(begin, end - begin));
    if (content.empty() || content.front() == ';') return line;
    if (content.front() == '[') {
        const std::string_view inner = content.substr(1);
        line.kind = Kind::Section;
        // Without a closing bracket the rest of the line is the name; what follows a bracket is
        // ignored.
        line.name = TrimBlanks(inner.substr(0, inner.find(']')));
        return line;
    }
    // The first equals sign splits the line: a=b=c is the key a with the value b=c, and =x a key
    // with an empty name.
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = Kind::Key;
    line.name = TrimBlanks(content.substr(0, equals));
    line.value = TrimBlanks(content.substr(equals + 1));
    return line;
}

// The lines of a text one after the other, without holding them: the
// line ends are found with memchr, each kind's next one remembered until
// the scan passes it.
class LineScanner {
public:
    explicit LineScanner(std::string_view text) : text_(text), cr_(Find('\r', 0)), lf_(Find('\n', 0)) {}

    bool Next(Line& line) {
        if (begin_ >= text_.size()) return false;
        // Only a position already passed is searched anew, and a kind that no longer occurs stays
        // at the text's size, so no byte is searched twice for the same kind. In a\r\nb the ends
        // are at 1 and 2: the line ends at 1 and the next begins at 3.
        if (cr_ < begin_) cr_ = Find('\r', begin_);
        if (lf_ < begin_) lf_ = Find('\n', begin_);
        const std::size_t end = std::min(cr_, lf_);
        std::size_t next = end;
        if (end < text_.size()) {
            next = end + 1;
            if (text_[end] == '\r' && next < text_.size() && text_[next] == '\n') ++next;
        }
        line = Classify(text_, begin_, end, next);
        begin_ = next;
        return true;
    }

private:
    std::size_t Find(char c, std::size_t from) const {
        const void* found = std::memchr(text_.data() + from, c, text_.size() - from);
        return found == nullptr ? text_.size()
                                : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    }

    // Declared before cr_ and lf_, since their initialisers already search it.
    std::string_view text_;
    std::size_t begin_ = 0;
    std::size_t cr_, lf_;
};

std::vector<Line> Lines(std::string_view text) {
    std::vector<Line> lines;
    LineScanner scanner(text);
    for (Line line; scanner.Next(line);) lines.push_back(line);
    return lines;
}

bool Matches(std::string_view a, std::string_view b) { return dospath::SameName(TrimBlanks(a), TrimBlanks(b)); }

// The lines of the first matching section: [header, end).
struct Range {
    // Indexes into the vector of lines, not byte offsets.
    std::size_t header, end;
};

std::optional<Range> FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != Kind::Section || !Matches(lines[i].name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != Kind::Section) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, Range range, std::string_view key) {
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (lines[i].kind == Kind::Key && Matches(lines[i].name, key)) return i;
    return std::nullopt;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool EndsWithLineEnd(std::string_view text) { return !text.empty() && (text.back() == '\n' || text.back() == '\r'); }

std::string Spliced(std::string_view text, std::size_t from, std::size_t to, std::string_view insert) {
    std::string out(text.substr(0, from));
    out += insert;
    out += text.substr(to);
    return out;
}

}  // namespace

// Names match as Matches does, without making folded copies.
struct FoldedHash {
    // Names that FoldedEqual takes as equal must hash alike, or the map would miss them. Neither
    // is meant to trim, so names are trimmed before they are stored or asked for, by Classify and
    // by the callers of find.
    std::size_t operator()(std::string_view name) const {
        std::size_t hash = 14695981039346656037ull;
        for (char c : name) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return hash;
    }
};
struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const { return dospath::SameName(a, b); }
};
template <class Value>
using ByName = std::unordered_map<std::string_view, Value, FoldedHash, FoldedEqual>;

// The text is gone through once, as far as the look-ups need: the headers
// are found from the start until the section asked for, and that
// section's keys are gathered on the way on to the next header.
struct Index::Impl {
    // Marks a section whose end has not been reached; only the last one found can have it, as
    // Found closes the one before.
    static constexpr std::size_t kUnknown = std::string_view::npos;

    struct Section {
        std::string_view name;
        std::size_t bodyBegin, bodyEnd;  // the lines after the header, up to the next one
        // The first value of each key, gathered on the first look-up.
        std::optional<ByName<std::string_view>> keys;
    };

    explicit Impl(std::string_view all) : text(all), frontier(all) {}

    std::string_view text;
    LineScanner frontier;           // every line before it has been seen
    std::vector<Section> sections;  // the headers found so far, in file order
    ByName<std::size_t> first;      // the first section of each name

    void Found(const Line& header) {
        if (!sections.empty() && sections.back().bodyEnd == kUnknown) sections.back().bodyEnd = header.begin;
        sections.push_back({header.name, header.next, kUnknown, std::nullopt});
        // emplace leaves an existing entry, so the first section of a name wins.
        first.emplace(header.name, sections.size() - 1);
    }

    void ReachedTheEnd() {
        if (!sections.empty() && sections.back().bodyEnd == kUnknown) sections.back().bodyEnd = text.size();
    }

    // The first section of that name, reading on for it where needed.
    std::optional<std::size_t> Find(std::string_view section) {
        const std::string_view name = TrimBlanks(section);
        if (const auto found = first.find(name); found != first.end()) return found->second;
        // Stops just after a header or at the end of the text. So while the last section is still
        // open, the frontier stands at the start of its body and Keys can read on from there.
        for (Line line; frontier.Next(line);) {
            if (line.kind != Kind::Section) continue;
            Found(line);
            if (dospath::SameName(line.name, name)) return sections.size() - 1;
        }
        ReachedTheEnd();
        return std::nullopt;
    }

    void ReadAll() {
        for (Line line; frontier.Next(line);)
            if (line.kind == Kind::Section) Found(line);
        ReachedTheEnd();
    }

    // The section's keys; the last section found is read on the frontier.
    const ByName<std::string_view>& Keys(std::size_t index) {
        if (sections[index].keys) return *sections[index].keys;
        ByName<std::string_view> keys;
        // Room for every line that may follow, found in one quick pass, so
        // that a large file is not rehashed again and again as it is read.
        const std::size_t end = sections[index].bodyEnd == kUnknown ? text.size() : sections[index].bodyEnd;
        const std::string_view body = text.substr(sections[index].bodyBegin, end - sections[index].bodyBegin);
        keys.reserve(static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')) + 1);
        const auto put = [&](const Line& line) { keys.emplace(line.name, line.value); };
        if (sections[index].bodyEnd != kUnknown) {
            ForEachKey(sections[index], put);
        } else {
            // Next leaves the line untouched at the end of the text, so its kind is Section below
            // only when a header stopped the loop. That header must be recorded, since the
            // frontier does not go back.
            Line line;
            while (frontier.Next(line) && line.kind != Kind::Section)
                if (line.kind == Kind::Key) put(line);
            if (line.kind == Kind::Section) Found(line);  // may move `sections`
            else ReachedTheEnd();
        }
        // The section is indexed anew because Found may have moved it. The reference returned
        // holds until another section is added.
        sections[index].keys = std::move(keys);
        return *sections[index].keys;
    }

    // Needs a known bodyEnd. Repeated keys are visited each time, in file order.
    template <class Visit>
    void ForEachKey(const Section& section, Visit visit) const {
        LineScanner scanner(text.substr(section.bodyBegin, section.bodyEnd - section.bodyBegin));
        for (Line line; scanner.Next(line);)
            if (line.kind == Kind::Key) visit(line);
    }
};

Index::Index(std::string_view text) : impl_(std::make_unique<Impl>(text)) {}

Index::~Index() = default;
Index::Index(Index&&) noexcept = default;
Index& Index::operator=(Index&&) noexcept = default;

std::optional<std::string_view> Index::Lookup(std::string_view section, std::string_view key) const {
    const auto found = impl_->Find(section);
    if (!found) return std::nullopt;
    const auto& keys = impl_->Keys(*found);
    const auto value = keys.find(TrimBlanks(key));
    if (value == keys.end()) return std::nullopt;
    // The view points into the text the index was made from, not into the index.
    return ValueAsRead(value->second);
}

std::vector<std::string> Index::SectionNames() const {
    impl_->ReadAll();
    std::vector<std::string> names;
    for (const auto& section : impl_->sections) names.emplace_back(section.name);
    return names;
}

std::vector<std::string> Index::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const auto found = impl_->Find(section);
    if (!found) return names;
    (void)impl_->Keys(*found);  // so that the section's end is known
    // Scans the body again because the map has no order and holds a repeated key once.
    impl_->ForEachKey(impl_->sections[*found], [&](const Line& line) { names.emplace_back(line.name); });
    return names;
}

// A closing bracket would cut the name short when read back, and a line end would split the
// header. SetValue does not make these checks itself; they are for its callers.
bool IsSectionName(std::string_view section) { return section.find_first_of("\r\n]") == std::string_view::npos; }

bool IsKeyName(std::string_view key) {
    if (key.find_first_of("\r\n=") != std::string_view::npos) return false;
    // Judged after trimming, as Classify does: with ; or [ in front the line would be read back as
    // a comment or a header.
    const std::string_view name = TrimBlanks(key);
    return name.empty() || (name.front() != ';' && name.front() != '[');
}

bool IsValue(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

// Trims first, so blanks inside quotes are kept.
std::string_view ValueAsRead(std::string_view written) { return Unquote(TrimBlanks(written)); }

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::string> Lookup(std::string_view text, std::string_view section, std::string_view key) {
    if (const auto value = Index(text).Lookup(section, key)) return std::string(*value);
    return std::nullopt;
}

std::vector<std::string> SectionNames(std::string_view text) { return Index(text).SectionNames(); }

std::vector<std::string> KeyNames(std::string_view text, std::string_view section) {
    return Index(text).KeyNames(section);
}

std::vector<EntryLine> EntryLines(std::string_view text) {
    std::vector<EntryLine> entries;
    // Stays empty for keys that come before the first header.
    std::string_view section;
    LineScanner scanner(text);
    for (Line line; scanner.Next(line);) {
        if (line.kind == Kind::Other) continue;
        const bool header = line.kind == Kind::Section;
        if (header) section = line.name;
        entries.push_back(
            {header, section, header ? std::string_view() : line.name, text.substr(line.begin, line.end - line.begin)});
    }
    return entries;
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    // The value is written as given, so quotes needed to keep outer blanks must already be in it.
    const std::string entry = std::string(TrimBlanks(key)) + "=" + std::string(value);
    const auto lines = Lines(text);
    const auto range = FindSection(lines, section);
    if (!range) {
        std::string out(text);
        if (!out.empty() && !EndsWithLineEnd(out)) out += "\r\n";
        return out + "[" + std::string(TrimBlanks(section)) + "]\r\n" + entry + "\r\n";
    }
    // Only the bytes before the line end are replaced, so the line keeps its own end, whichever
    // kind it is.
    if (const auto found = FindKey(lines, *range, key))
        return Spliced(text, lines[*found].begin, lines[*found].end, entry);
    // The new entry goes after the last key, or after the header if there is none. In
    // [a]\r\nx=1\r\n\r\n[b] the line x=1 is the anchor, with `next` at 10, so the blank line stays
    // before [b].
    std::size_t after = range->header;
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (lines[i].kind == Kind::Key) after = i;
    const Line& anchor = lines[after];
    // False when the anchor is the last line and has no line end; one is then written first.
    const bool ended = anchor.next > anchor.end;
    return Spliced(text, anchor.next, anchor.next, (ended ? "" : "\r\n") + entry + "\r\n");
}

std::string DeleteKey(std::string_view text, std::string_view section, std::string_view key) {
    const auto lines = Lines(text);
    const auto range = FindSection(lines, section);
    if (!range) return std::string(text);
    const auto found = FindKey(lines, *range, key);
    if (!found) return std::string(text);
    // Cutting up to `next` takes the line end too. A later line with the same key stays and is
    // then the one found.
    return Spliced(text, lines[*found].begin, lines[*found].next, "");
}

std::string DeleteSection(std::string_view text, std::string_view section) {
    const auto lines = Lines(text);
    const auto range = FindSection(lines, section);
    if (!range) return std::string(text);
    // Comments and blank lines before the next header go with the section.
    const std::size_t to = range->end < lines.size() ? lines[range->end].begin : text.size();
    return Spliced(text, lines[range->header].begin, to, "");
}

}  // namespace platform::ini
