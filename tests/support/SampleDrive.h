#pragma once
// What several tests and benchmarks share: the sample boot drive's
// MSDOS.SYS as committed, and a clock fixed at one moment.
#include <string>
#include <utility>
#include <vector>

#include "platform/system/Clock.h"

namespace testsupport {

// The sixteen [Options] keys with the values Windows 95 takes when a key is
// missing, as its documentation gives them: what a test expects of the
// defaults, stated here and not read from the program's table.
inline const std::vector<std::pair<std::string, std::string>> kWindowsDefaults = {
    {"BootDelay", "2"},      {"BootGUI", "1"},         {"BootSafe", "0"}, {"BootWarn", "1"},
    {"BootWin", "1"},        {"BootKeys", "1"},        {"BootMenu", "0"}, {"BootMulti", "0"},
    {"BootMenuDelay", "30"}, {"BootMenuDefault", "1"}, {"DBLSpace", "1"}, {"DRVSpace", "1"},
    {"DoubleBuffer", "0"},   {"LoadTop", "1"},         {"Logo", "1"},     {"Network", "0"},
};

// examples/drive-c/MSDOS.SYS, byte for byte.
std::string SampleMsdosSys();

// 4 July 1996, 14:05:09.
class FixedClock : public platform::Clock {
public:
    platform::LocalTime Now() const override { return {1996, 7, 4, 14, 5, 9}; }
};

}  // namespace testsupport
