#include "vx/geo/Angles.h"

#include <algorithm>
#include <cmath>

#include "hdi/core/AiPreferences.h"
#include "hdi/core/Illustrator.h"

namespace vx::geo {

namespace {

// Grid directions the scan may visit before a step counts as too fine: the scan runs over at
// most 1080 degrees, so this lets through every step of about 0.001 degrees and more.
constexpr double kMaxScanSteps = 1.0e6;

// One fold only, on purpose: callers rely on far-out values staying out of range, which is how
// constrainTo recognises them.
double foldOnce(double degrees) {
    if (degrees > 180.0) degrees -= 360.0;
    if (degrees < -180.0) degrees += 360.0;
    return degrees;
}

bool outOfRange(double degrees) { return degrees < -180.0 || degrees > 180.0; }

}  // namespace

double constrainTo(double angle, double base, double step, double window) {
    if (step == 0.0 || window == 0.0) return angle;
    // base + k * step and base - k * step are the same grid; walking it downward would never
    // pass angle + 360 and so never end.
    step = std::fabs(step);
    const double half = window * 0.5;

    base = foldOnce(base);
    if (outOfRange(base)) return angle;
    angle = foldOnce(angle);
    if (outOfRange(angle)) return angle;

    const double limit = angle + 360.0;
    double b = base - 360.0;
    // A step this fine lands within a step of the angle anyway, and one below the spacing of
    // doubles near b would not move b at all.
    if ((limit - b) / step > kMaxScanSteps) return angle;

    while (b <= limit) {
        const double low = std::min(b - half, b + half);
        const double high = std::max(b - half, b + half);
        const auto holds = [low, high](double a) { return a >= low && a <= high; };
        if (holds(angle) || holds(angle - 360.0) || holds(angle + 360.0)) break;
        b += step;
    }
    return foldOnce(b);
}

bool isClockwise(double a, double b) {
    // fmod is exact and keeps the sign, so reducing with it first ends where subtracting 360
    // one turn at a time would, without the turns (or an endless loop for huge values).
    double d = std::fmod(b - a, 360.0);
    while (d > 180.0) d -= 360.0;
    while (d < -180.0) d += 360.0;
    return d < 0.0;
}

bool within(double a, double b, double c) { return std::min(b, c) <= a && a <= std::max(b, c); }

double sysConstrainAngle() {
    // Read afresh each time: the user may change the host's constrain angle between drags.
    double degrees = 0.0;
    const hdi::core::ai::Preferences* prefs = hdi::core::Illustrator::instance()->preferences();
    if (prefs && prefs->getFloatPref("", "constrain/angle", degrees)) return degrees;
    return 0.0;
}

}  // namespace vx::geo
