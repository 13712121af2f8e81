#pragma once

namespace platform {

struct LocalTime {
    int year = 0, month = 0, day = 0;      // month and day from 1
    int hour = 0, minute = 0, second = 0;  // 24-hour clock
};

// The local date and time; tests put a fixed one in its place.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;
};

class SystemClock : public Clock {
public:
    LocalTime Now() const override;
};

}  // namespace platform
