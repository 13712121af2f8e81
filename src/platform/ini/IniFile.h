#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The INI form as Windows reads and writes it, on the file's bytes.
//
// Section and key names match without regard to (ASCII) case, blanks around
// them ignored. "key = value" gives the value without the blanks around it,
// and without a pair of matching double or single quotes around it. A line
// that starts with ";" or holds no "=" is no key. The first matching key of
// the first matching section counts. CR LF, a lone CR and a lone LF end a
// line; the last line needs none.
namespace platform::ini {

// A text's sections and keys, for as many look-ups as wanted: the text is
// gone through once, only as far as the look-ups need (the headers up to
// the section asked for, that section's keys on the way to the next
// header), so that every key of a file costs about what one reading of it
// costs. The free functions below answer through it. The text must outlive
// it.
class Index {
public:
    explicit Index(std::string_view text);
    ~Index();
    Index(Index&&) noexcept;
    Index& operator=(Index&&) noexcept;

    // The value as read: without its blanks and one pair of quotes.
    [[nodiscard]] std::optional<std::string_view> Lookup(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::vector<std::string> SectionNames() const;
    // The keys of the first matching section, in file order.
    [[nodiscard]] std::vector<std::string> KeyNames(std::string_view section) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

[[nodiscard]] std::optional<std::string> Lookup(std::string_view text, std::string_view section, std::string_view key);
[[nodiscard]] std::vector<std::string> SectionNames(std::string_view text);
[[nodiscard]] std::vector<std::string> KeyNames(std::string_view text, std::string_view section);

// A section header or key line as the file holds it, in file order; blank,
// comment and other lines are left out. Views into the text.
struct EntryLine {
    bool header = false;
    std::string_view section;  // the section it opens or lies in, trimmed; empty before the first header
    std::string_view key;      // of a key line, trimmed
    std::string_view text;     // the whole line, without its line end
};
[[nodiscard]] std::vector<EntryLine> EntryLines(std::string_view text);

// The text with the key set to "key=value": in place where the key is (its
// line end kept), else after the last key line of the section, else in a
// new section at the end. Every other byte stays as it was.
[[nodiscard]] std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                                   std::string_view value);
// The text without the key's line, or without the whole section.
[[nodiscard]] std::string DeleteKey(std::string_view text, std::string_view section, std::string_view key);
[[nodiscard]] std::string DeleteSection(std::string_view text, std::string_view section);

// What SetValue can write so that it reads back: no line end in any of
// them (it would write other lines than the one meant), no "]" in a section,
// no "=" in a key, and no key that begins, blanks aside, with ";" or "["
// (its line would read as a comment or a section header).
[[nodiscard]] bool IsSectionName(std::string_view section);
[[nodiscard]] bool IsKeyName(std::string_view key);
[[nodiscard]] bool IsValue(std::string_view value);
// What a value written after "key=" reads back as: without the blanks
// around it and without one pair of matching quotes around that.
[[nodiscard]] std::string_view ValueAsRead(std::string_view written);

[[nodiscard]] std::string_view TrimBlanks(std::string_view text);

}  // namespace platform::ini
