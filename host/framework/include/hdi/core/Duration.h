// A length of time, in seconds, to add to a date or a time of day.
#pragma once

namespace hdi::core {

class Duration {
public:
    Duration() = default;
    explicit Duration(double seconds) : seconds_(seconds) {}

    static Duration Days(double days);
    // The host's local time zone's offset from UTC; east of Greenwich is positive.
    static Duration TimeZoneOffset();

    double seconds() const { return seconds_; }

private:
    double seconds_ = 0.0;
};

}  // namespace hdi::core
