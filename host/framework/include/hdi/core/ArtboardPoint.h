// A point on the artboard in document points (1/72 inch), y growing downward.
#pragma once

#include "hdi/core/Angle.h"

namespace hdi::core {

class ArtboardPoint {
public:
    double x = 0.0;
    double y = 0.0;

    constexpr ArtboardPoint() = default;
    constexpr ArtboardPoint(double x_, double y_) : x(x_), y(y_) {}

    // Distance between two points.
    double operator|(const ArtboardPoint& other) const;
    // Direction from this point to the other: -atan2(dy, dx), counter-clockwise on screen, in [-pi, pi].
    Angle operator^(const ArtboardPoint& other) const;

    ArtboardPoint operator+(const ArtboardPoint& o) const { return {x + o.x, y + o.y}; }
    ArtboardPoint operator-(const ArtboardPoint& o) const { return {x - o.x, y - o.y}; }
    ArtboardPoint operator*(double f) const { return {x * f, y * f}; }
    ArtboardPoint operator/(double d) const { return {x / d, y / d}; }
    bool operator==(const ArtboardPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const ArtboardPoint& o) const { return !(*this == o); }

    // |dx| < tol and |dy| < tol, both strict.
    bool closeTo(const ArtboardPoint& other, double tol) const;
    // The point at distance d in direction a: (x + d cos a, y - d sin a); a sine or cosine smaller
    // than 1e-10 in size counts as 0, so right angles land exactly.
    [[nodiscard]] ArtboardPoint move(double d, const Angle& a) const;
    // This point turned about a centre, counter-clockwise on screen for a positive angle.
    [[nodiscard]] ArtboardPoint rotate(const ArtboardPoint& centre, const Angle& a) const;
    [[nodiscard]] ArtboardPoint offset(double dx, double dy) const { return {x + dx, y + dy}; }
};

}  // namespace hdi::core
