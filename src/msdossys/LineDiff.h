#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace msdossys {

// The difference of two texts' lines in unified form: "--- from", "+++ to",
// then hunks "@@ -a,b +c,d @@" with three lines of context; empty when
// the lines are the same. Lines are compared as bytes.
std::string UnifiedDiff(const std::vector<std::string>& from, const std::vector<std::string>& to,
                        std::string_view fromName, std::string_view toName);

}  // namespace msdossys
