#pragma once
#include <optional>
#include <string>
#include <vector>

namespace windows {

// What the Instant Help panel shows for one help key.
struct InstantHelp {
    std::string title;
    std::string text;
};

// The entry of a help key (compared exactly, case and all), composed with
// the double quote and the product name; none when the table lacks the key.
std::optional<InstantHelp> FindInstantHelp(const std::string& key, const std::string& quote,
                                           const std::string& productName);

// Every key of the table, the clearing key "IHClear" first.
std::vector<std::string> InstantHelpKeys();

}  // namespace windows
