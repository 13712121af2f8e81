/*
 * Takes the system time apart in the local time zone, turning C's year and month offsets into
 * calendar numbers.
 */
#include "platform/system/Clock.h"

#include <ctime>

namespace platform {

LocalTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace platform
