#include "hdi/core/ArtboardPoint.h"

#include <cmath>

namespace hdi::core {

namespace {
// Sines and cosines this small are rounding noise of a right or straight angle.
double snapped(double v) { return std::fabs(v) < 1e-10 ? 0.0 : v; }
}  // namespace

double ArtboardPoint::operator|(const ArtboardPoint& other) const { return std::hypot(other.x - x, other.y - y); }

Angle ArtboardPoint::operator^(const ArtboardPoint& other) const {
    return Angle(-std::atan2(other.y - y, other.x - x));
}

bool ArtboardPoint::closeTo(const ArtboardPoint& other, double tol) const {
    return std::fabs(other.x - x) < tol && std::fabs(other.y - y) < tol;
}

ArtboardPoint ArtboardPoint::move(double d, const Angle& a) const {
    const double r = a.asRadians();
    return {x + d * snapped(std::cos(r)), y - d * snapped(std::sin(r))};
}

ArtboardPoint ArtboardPoint::rotate(const ArtboardPoint& centre, const Angle& a) const {
    const double r = a.asRadians();
    const double c = snapped(std::cos(r));
    const double s = snapped(std::sin(r));
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    // y grows downward, so a counter-clockwise turn on screen is clockwise in (x, y).
    return {centre.x + dx * c + dy * s, centre.y - dx * s + dy * c};
}

}  // namespace hdi::core
