/*
 * Converts text between Windows-1252 and UTF-8 by way of code points, and tells why a UTF-8 text
 * would lose something on the way. Both directions share the table kHigh, read by index one way
 * and searched the other. DecodeUtf8 moves the caller's position on by at least one byte whatever
 * it meets, which is what ends the loops of Utf8ToAnsi and AnsiCannotHold.
 */
#include "platform/base/Encoding.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// 0x80 to 0x9F of Windows-1252; the rest of the upper half is Latin-1.
// The five holes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t AnsiToCode(unsigned char byte) {
    // Byte 0x93 is entry 19, U+201C; AppendUtf8 then writes it as E2 80 9C.
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

// Writes three bytes at most, so the code must be below 0x10000. AnsiToCode keeps to that: its
// largest value is 0x2122.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The byte for a character, or '?' when the code page has none.
char CodeToAnsi(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

// Decodes one UTF-8 sequence at text[pos]; a malformed one counts as a
// single byte standing for no character (0xFFFD).
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // pos + extra is the index of the last byte needed. "E2 82" at the end of the text needs index
    // 2 of 2 bytes and is malformed.
    if (pos + extra >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded on its
            // own: "E2 41" gives 0xFFFD and then "A".
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // The smallest code that needs that many extra bytes. A longer form than necessary is refused,
    // as C0 80 for 0, and so are surrogates and codes above 0x10FFFF.
    constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return code;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) AppendUtf8(out, AnsiToCode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    // Each sequence gives exactly one byte, so the result never outgrows the reserved size. Every
    // byte of a malformed sequence that is skipped singly becomes its own "?".
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) out += CodeToAnsi(DecodeUtf8(utf8, pos));
    return out;
}

std::optional<std::string> AnsiCannotHold(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t at = pos;
        const char32_t code = DecodeUtf8(utf8, pos);
        // A U+FFFD that is really in the text has these three bytes. It is valid UTF-8, so it goes
        // on to the next test and is named there.
        if (code == 0xFFFD && utf8.substr(at, 3) != "\xEF\xBF\xBD") return "it is not valid UTF-8 text";
        // A real "?" is below 0x80, so from here on "?" can only mean that the code page has no
        // byte.
        if (code >= 0x80 && CodeToAnsi(code) == '?') {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
            return std::string("it holds the character ") + name + ", which Windows-1252 cannot store";
        }
    }
    return std::nullopt;
}

}  // namespace platform
