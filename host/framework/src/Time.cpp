/*
 * Keeps a time of day as whole seconds past midnight. Current takes the host application's clock
 * and reduces it by whole days. Adding a duration wraps around midnight, and format replaces H, M
 * and S with two-digit hours, minutes and seconds.
 */
#include "hdi/core/Time.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "host/Application.h"

namespace hdi::core {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;

// C++ % keeps the dividend's sign, so a negative remainder is moved up a day: -10 gives 86390.
std::int64_t withinDay(std::int64_t seconds) {
    const std::int64_t r = seconds % kSecondsPerDay;
    return r < 0 ? r + kSecondsPerDay : r;
}

std::string twoDigits(std::int64_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}
}  // namespace

Time Time::Current() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(host::Application::instance().now().time_since_epoch())
            .count();
    return Time(withinDay(seconds));
}

Time Time::operator+(const Duration& duration) const {
    // Only the duration's place within a day matters, so it is reduced before it is converted.
    const double added = std::fmod(duration.seconds(), static_cast<double>(kSecondsPerDay));
    // fmod of an infinite or NaN duration is NaN, so such a duration leaves the time unchanged.
    if (!std::isfinite(added)) return *this;
    // trunc drops the fraction toward zero: adding -90.5 s to 00:01:00 (60) gives -30, which wraps
    // to 86370, that is 23:59:30.
    return Time(withinDay(seconds_ + static_cast<std::int64_t>(std::trunc(added))));
}

std::string Time::format(const std::string& fmt) const {
    std::string out;
    for (char c : fmt) {
        switch (c) {
            // For 3725 seconds, "H:M:S" gives "01:02:05".
            case 'H': out += twoDigits(seconds_ / 3600); break;
            case 'M': out += twoDigits(seconds_ / 60 % 60); break;
            case 'S': out += twoDigits(seconds_ % 60); break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace hdi::core
