#pragma once
// What several tests and benchmarks share: the sample boot drive's
// MSDOS.SYS as committed, and a clock fixed at one moment.
#include <string>

#include "platform/Clock.h"

namespace testsupport {

// examples/drive-c/MSDOS.SYS, byte for byte.
std::string SampleMsdosSys();

// 4 July 1996, 14:05:09.
class FixedClock : public platform::Clock {
public:
    platform::LocalTime Now() const override { return {1996, 7, 4, 14, 5, 9}; }
};

}  // namespace testsupport
