#pragma once
#include <string>

#include "cli/Json.h"
#include "msdossys/MsdosSysValues.h"

namespace cli {

// The sixteen options as JSON members, in the table's order: a whole number
// as a number, any other text as the string it is.
json::Object OptionsJson(const msdossys::MsdosSysValues& values);
// The three paths as JSON strings.
json::Object PathsJson(const msdossys::MsdosSysValues& values);
// The options and the paths, one KEY=VALUE a line, control bytes escaped.
std::string ValuesText(const msdossys::MsdosSysValues& values);

}  // namespace cli
