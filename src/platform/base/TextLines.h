#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A line ends at CR LF, a lone CR or a lone LF; the last line needs no end,
// and a text that ends with a line end has no empty line after it.
std::vector<std::string> SplitLines(std::string_view text);
// Every line followed by CR LF, the last one included.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace platform
