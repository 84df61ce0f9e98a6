// A calendar date in UTC, taken from the host's clock, read from and written as text.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Duration.h"

namespace hdi::core {

class Date {
public:
    // 1970-01-01.
    Date() = default;
    // The date in the text, in year-month-day order ("2024-03-07"; blanks around it are ignored).
    // A text that is no such date, or names a day the calendar lacks, gives 1970-01-01.
    explicit Date(const std::string& text);

    // Today, in UTC.
    static Date Current();

    // The date written by letters: Y the year (at least four digits), m the month 01 to 12, d the
    // day 01 to 31; every other character is copied.
    std::string format(const std::string& fmt) const;

    // Adds the duration's whole days; its fraction of a day is dropped toward zero.
    Date operator+(const Duration& duration) const;
    Date& operator+=(const Duration& duration);

    bool operator>=(const Date& other) const { return days_ >= other.days_; }

private:
    std::int64_t days_ = 0;  // since 1970-01-01
};

}  // namespace hdi::core
