/*
 * Converts angles between units and brings them into standard ranges. An Angle holds only radians,
 * and every conversion, range and comparison works on that value.
 */
#include "hdi/core/Angle.h"

#include <cmath>
#include <numbers>

namespace hdi::core {

namespace {
constexpr double kPi = std::numbers::pi;

// Radians per one of the given unit; radians themselves fall through to 1.
double radiansPer(Angle::Units units) {
    switch (units) {
        case Angle::DegreesUnits: return kPi / 180.0;
        case Angle::GradiansUnits: return kPi / 200.0;
        case Angle::TurnsUnits: return 2.0 * kPi;
        case Angle::RadiansUnits: break;
    }
    return 1.0;
}
}  // namespace

Angle Angle::Pi() { return fromRadians(kPi); }

double Angle::asDegrees() const { return radians_ * 180.0 / kPi; }

void Angle::setValueInUnits(double value, Units units) {
    radians_ = units == DegreesUnits ? value * kPi / 180.0 : value * radiansPer(units);
}

Angle Angle::rangeNegPiToPi() const {
    // std::remainder rounds the quotient to nearest, so the result lies in [-pi, pi]; -pi is then
    // moved to pi, making the range (-pi, pi].
    double r = std::remainder(radians_, 2.0 * kPi);  // [-pi, pi]
    if (r <= -kPi) r += 2.0 * kPi;
    return fromRadians(r);
}

Angle Angle::range0To2Pi() const {
    double r = std::fmod(radians_, 2.0 * kPi);
    if (r < 0.0) r += 2.0 * kPi;
    // fmod of a tiny negative angle plus 2pi can round to exactly 2pi, which is folded back to 0.
    if (r >= 2.0 * kPi) r = 0.0;
    return fromRadians(r);
}

Angle Angle::delta(const Angle& other) const {
    // The shortest gap between the two: 350 and 10 degrees are 20 degrees apart, not 340.
    double d = std::fabs((*this - other).rangeNegPiToPi().radians_);
    return fromRadians(d);
}

bool Angle::equalWithinTol(const Angle& other, const Angle& tol) const {
    double a = range0To2Pi().radians_;
    double b = other.range0To2Pi().radians_;
    double d = std::fabs(a - b);
    // The second test covers the wrap at zero: 0.01 and 2pi - 0.01 are 0.02 apart.
    return d < tol.radians_ || (2.0 * kPi - d) < tol.radians_;
}

}  // namespace hdi::core
