/*
 * Renders one set of MSDOS.SYS values as JSON members or as KEY=VALUE lines, taking keys and their
 * order from the options and path tables.
 */
#include "cli/ValuesReport.h"

#include "cli/HeadlessDisplay.h"
#include "msdossys/OptionsTable.h"
#include "toolkit/ClassicNumbers.h"

namespace cli {

json::Object OptionsJson(const msdossys::MsdosSysValues& values) {
    json::Object members;
    for (const msdossys::Option& option : msdossys::kOptions) {
        const std::string& text = values[option.key];
        // Digits only: " 1" or "+1" is text the file holds, not the number.
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        // "007" becomes the number 7, while "-1" stays a string because the minus is not a digit.
        // Digits the parser gives no number for also stay a string, so the text is not lost.
        const std::optional<long long> n = digits ? tk::ParseWholeNumber(text) : std::nullopt;
        members.emplace_back(option.key, n ? json::Value(*n) : json::Value(text));
    }
    return members;
}

json::Object PathsJson(const msdossys::MsdosSysValues& values) {
    json::Object members;
    for (const char* key : msdossys::kPathKeys) members.emplace_back(key, values[key]);
    return members;
}

std::string ValuesText(const msdossys::MsdosSysValues& values) {
    std::string out;
    for (const msdossys::Option& option : msdossys::kOptions)
        out += std::string(option.key) + "=" + Visible(values[option.key]) + "\n";
    for (const char* key : msdossys::kPathKeys) out += std::string(key) + "=" + Visible(values[key]) + "\n";
    return out;
}

}  // namespace cli
