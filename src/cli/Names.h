#pragma once
#include <string_view>

namespace cli {

// Option keys and profile names match without regard to ASCII case, as
// MSDOS.SYS and the settings store match them.
bool SameWithoutCase(std::string_view a, std::string_view b);

}  // namespace cli
