#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Windows-1252, the ANSI code page, to and from UTF-8. Every byte has a
// character (the five undefined ones map to the C1 controls of the same
// number, as Windows does), so the round trip keeps every byte.
std::string AnsiToUtf8(std::string_view ansi);
// Characters with no place in the code page become "?".
std::string Utf8ToAnsi(std::string_view utf8);

// Why UTF-8 text given from outside cannot be kept in the code page as it
// is: bytes that are not UTF-8, or the first character the code page has no
// place for (named as U+XXXX); none when it can.
std::optional<std::string> AnsiCannotHold(std::string_view utf8);

}  // namespace platform
