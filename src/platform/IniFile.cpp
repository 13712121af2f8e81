#include "platform/IniFile.h"

#include "platform/DosPath.h"

namespace platform::ini {
namespace {

enum class Kind { Other, Section, Key };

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
        line.name = TrimBlanks(inner.substr(0, inner.find(']')));
        return line;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = Kind::Key;
    line.name = TrimBlanks(content.substr(0, equals));
    line.value = TrimBlanks(content.substr(equals + 1));
    return line;
}

std::vector<Line> Lines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        std::size_t next = i + 1;
        if (text[i] == '\r' && next < text.size() && text[next] == '\n') ++next;
        lines.push_back(Classify(text, begin, i, next));
        begin = next;
        i = next - 1;
    }
    if (begin < text.size()) lines.push_back(Classify(text, begin, text.size(), text.size()));
    return lines;
}

bool Matches(std::string_view a, std::string_view b) { return dospath::SameName(TrimBlanks(a), TrimBlanks(b)); }

// The lines of the first matching section: [header, end).
struct Range {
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

bool EndsWithLineEnd(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

std::string Spliced(std::string_view text, std::size_t from, std::size_t to, std::string_view insert) {
    std::string out(text.substr(0, from));
    out += insert;
    out += text.substr(to);
    return out;
}

}  // namespace

bool IsSectionName(std::string_view section) { return section.find_first_of("\r\n]") == std::string_view::npos; }

bool IsKeyName(std::string_view key) {
    if (key.find_first_of("\r\n=") != std::string_view::npos) return false;
    const std::string_view name = TrimBlanks(key);
    return name.empty() || (name.front() != ';' && name.front() != '[');
}

bool IsValue(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

std::string_view ValueAsRead(std::string_view written) { return Unquote(TrimBlanks(written)); }

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::string> Lookup(std::string_view text, std::string_view section, std::string_view key) {
    const auto lines = Lines(text);
    const auto range = FindSection(lines, section);
    if (!range) return std::nullopt;
    const auto found = FindKey(lines, *range, key);
    if (!found) return std::nullopt;
    return std::string(ValueAsRead(lines[*found].value));
}

std::vector<std::string> SectionNames(std::string_view text) {
    std::vector<std::string> names;
    for (const auto& line : Lines(text))
        if (line.kind == Kind::Section) names.emplace_back(line.name);
    return names;
}

std::vector<std::string> KeyNames(std::string_view text, std::string_view section) {
    const auto lines = Lines(text);
    std::vector<std::string> names;
    if (const auto range = FindSection(lines, section))
        for (std::size_t i = range->header + 1; i < range->end; ++i)
            if (lines[i].kind == Kind::Key) names.emplace_back(lines[i].name);
    return names;
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    const std::string entry = std::string(TrimBlanks(key)) + "=" + std::string(value);
    const auto lines = Lines(text);
    const auto range = FindSection(lines, section);
    if (!range) {
        std::string out(text);
        if (!out.empty() && !EndsWithLineEnd(out)) out += "\r\n";
        return out + "[" + std::string(TrimBlanks(section)) + "]\r\n" + entry + "\r\n";
    }
    if (const auto found = FindKey(lines, *range, key))
        return Spliced(text, lines[*found].begin, lines[*found].end, entry);
    std::size_t after = range->header;
    for (std::size_t i = range->header + 1; i < range->end; ++i)
        if (lines[i].kind == Kind::Key) after = i;
    const Line& anchor = lines[after];
    const bool ended = anchor.next > anchor.end;
    return Spliced(text, anchor.next, anchor.next, (ended ? "" : "\r\n") + entry + "\r\n");
}

std::string DeleteKey(std::string_view text, std::string_view section, std::string_view key) {
    const auto lines = Lines(text);
    const auto range = FindSection(lines, section);
    if (!range) return std::string(text);
    const auto found = FindKey(lines, *range, key);
    if (!found) return std::string(text);
    return Spliced(text, lines[*found].begin, lines[*found].next, "");
}

std::string DeleteSection(std::string_view text, std::string_view section) {
    const auto lines = Lines(text);
    const auto range = FindSection(lines, section);
    if (!range) return std::string(text);
    const std::size_t to = range->end < lines.size() ? lines[range->end].begin : text.size();
    return Spliced(text, lines[range->header].begin, to, "");
}

}  // namespace platform::ini
