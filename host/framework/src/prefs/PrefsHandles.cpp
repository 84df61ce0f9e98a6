/*
 * Preference handles read and write one value of the preference tree through value_. A handle
 * without a value reads as zero, empty or false, and its setters return false. A number handle
 * reads either stored kind: an integer as is, or converted to double; a floating value is rounded
 * to the nearest integer and saturated at the 64-bit limits. Written floats are clamped to the
 * 32-bit float range, and NaN is written as 0.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "hdi/core/Preferences.h"
#include "host/PrefsValue.h"

namespace hdi::core {
namespace {

// The range of a 32-bit float, which numbers keep on their way in.
constexpr double floatLimit = 3.4028234663852886e38;
// 2^63: the first double beyond the 64-bit integers.
constexpr double integerLimit = 9223372036854775808.0;

}  // namespace

std::string StringPref::stringValue() const {
    return value_ ? value_->text() : std::string();
}

bool StringPref::setStringValue(const std::string& value) {
    if (!value_) return false;
    value_->setText(value);
    return true;
}

std::int64_t NumberPref::intValue() const {
    if (!value_) return 0;
    if (value_->kind() == host::PrefsKind::Integer) return value_->integer();
    // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double rounded = std::round(value_->floating());
    if (std::isnan(rounded)) return 0;
    // A double at or above 2^63 would overflow the cast, so it saturates: 1e19 gives the largest
    // int64.
    if (rounded >= integerLimit) return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -integerLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

double NumberPref::floatValue() const {
    if (!value_) return 0.0;
    if (value_->kind() == host::PrefsKind::Integer) return static_cast<double>(value_->integer());
    return value_->floating();
}

bool NumberPref::setIntValue(std::int64_t value) {
    if (!value_) return false;
    value_->setInteger(value);
    return true;
}

bool NumberPref::setFloatValue(double value) {
    if (!value_) return false;
    // 1e39 is stored as the largest float, and infinities are clamped the same way.
    value_->setFloating(std::isnan(value) ? 0.0 : std::clamp(value, -floatLimit, floatLimit));
    return true;
}

bool BoolPref::boolValue() const {
    return value_ && value_->boolean();
}

bool BoolPref::setBoolValue(bool value) {
    if (!value_) return false;
    value_->setBoolean(value);
    return true;
}

}  // namespace hdi::core
