#pragma once
#include <string>
#include <string_view>

namespace msdossys {

// Leading and trailing spaces removed; tabs and other blanks stay, as the
// values have always been trimmed.
inline std::string TrimSpaces(std::string_view text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace msdossys
