/*
 * A Date is a whole count of days since 1970-01-01 in the proleptic Gregorian calendar.
 * Year-month-day text is parsed strictly, and the current date comes from the host's clock. format
 * replaces Y, m and d with zero-padded fields, and adding a Duration moves by whole days within a
 * clamped range. Day counts and calendar dates convert both ways with era arithmetic over 400-year
 * cycles of 146097 days.
 */
#include "hdi/core/Date.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "host/Application.h"

namespace hdi::core {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Far beyond any date the family writes, and near enough that the calendar arithmetic below
// cannot overflow.
constexpr double kMaxDays = 1e10;

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the previous year and the
    // leap day falls at the year's end.
    y -= m <= 2;
    // Floor division into 400-year eras, which stays correct for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, with March as month index 0: 1 March gives (153 * 0 + 2) / 5 +
    // 1 - 1 = 0.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The subtraction shifts the count so that 1970-01-01 gives 0; civilFromDays adds the same
    // amount back.
    return era * 146097 + doe - 719468;
}

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The year within the era, corrected for the leap days of the 4-, 100- and 400-year cycles.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February move back into the following civil year.
    return {yoe + era * 400 + (m <= 2), m, d};
}

int daysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Leap years follow the Gregorian rule: 2000 and 2024 are leap years and 1900 is not.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads 1 to maxDigits decimal digits at pos.
bool readNumber(const std::string& text, std::size_t& pos, std::size_t end, std::size_t maxDigits, int& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < end && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    return pos > start && (pos == end || text[pos] < '0' || text[pos] > '9');
}

// Days since 1970-01-01 of a "year-month-day" text, or 0 when it names no date.
std::int64_t parseDays(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    std::size_t pos = begin;
    int year = 0, month = 0, day = 0;
    // Each field must be followed directly by '-': "2024-3-5" parses, while "2024/03/05" gives 0.
    if (!readNumber(text, pos, end, 4, year) || pos >= end || text[pos++] != '-') return 0;
    if (!readNumber(text, pos, end, 2, month) || pos >= end || text[pos++] != '-') return 0;
    if (!readNumber(text, pos, end, 2, day) || pos != end) return 0;
    // Impossible dates such as 2023-02-29 give 0, the same count as the epoch itself.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return 0;
    return daysFromCivil(year, month, day);
}

std::string padded(std::int64_t value, int width) {
    char text[32];
    // The value is zero-padded to the width; a negative value keeps its sign inside that width.
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
    return text;
}

}  // namespace

Date::Date(const std::string& text) : days_(parseDays(text)) {}

Date Date::Current() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(host::Application::instance().now().time_since_epoch())
            .count();
    Date today;
    // Floor division: one second before the epoch gives day -1, not 0.
    today.days_ = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0);
    return today;
}

std::string Date::format(const std::string& fmt) const {
    const Civil civil = civilFromDays(days_);
    std::string out;
    for (char c : fmt) {
        switch (c) {
            case 'Y': out += padded(civil.year, 4); break;
            case 'm': out += padded(civil.month, 2); break;
            case 'd': out += padded(civil.day, 2); break;
            // Only Y, m and d are replaced; every other character is copied as it is.
            default: out += c;
        }
    }
    return out;
}

Date Date::operator+(const Duration& duration) const {
    Date sum = *this;
    sum += duration;
    return sum;
}

Date& Date::operator+=(const Duration& duration) {
    const double days = duration.seconds() / static_cast<double>(kSecondsPerDay);
    // Only whole days count: a Duration of 1.5 days adds 1 and one of -0.5 days adds nothing.
    // Infinite or NaN durations are ignored.
    if (std::isfinite(days)) days_ += static_cast<std::int64_t>(std::trunc(std::clamp(days, -kMaxDays, kMaxDays)));
    // The result stays within plus or minus 1e10 days.
    days_ = std::clamp<std::int64_t>(days_, static_cast<std::int64_t>(-kMaxDays), static_cast<std::int64_t>(kMaxDays));
    return *this;
}

}  // namespace hdi::core
