// A time of day in UTC, taken from the host's clock and written as text.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Duration.h"

namespace hdi::core {

class Time {
public:
    // Midnight.
    Time() = default;

    // The time of day now, in UTC.
    static Time Current();

    // Adds the duration's whole seconds, wrapped into one day.
    Time operator+(const Duration& duration) const;

    // The time written by letters: H the hour 00 to 23, M the minute 00 to 59, S the second 00 to
    // 59; every other character is copied.
    std::string format(const std::string& fmt) const;

private:
    explicit Time(std::int64_t seconds) : seconds_(seconds) {}
    std::int64_t seconds_ = 0;  // since midnight, below one day
};

}  // namespace hdi::core
