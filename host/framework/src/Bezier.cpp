/*
 * Evaluates a cubic Bezier segment given by its four control points. Points come from the
 * Bernstein form; tangent directions fall back to other control points when a handle sits on its
 * anchor.
 */
#include "hdi/core/Bezier.h"

#include <algorithm>

#include "host/CurveMath.h"

namespace hdi::core {

namespace {
// Handles this close to their anchor give no tangent direction.
constexpr double kOnAnchor = 0.0001;
// A segment counts as straight when both handles lie this close to their anchors.
constexpr double kStraight = 0.01;

Angle direction(const ArtboardPoint& from, const ArtboardPoint& to) { return from ^ to; }
}  // namespace

bool Bezier::curved() const { return !(p1_.closeTo(p0_, kStraight) && p2_.closeTo(p3_, kStraight)); }

ArtboardPoint Bezier::pointAt(double t) const {
    // A t outside [0, 1] is clamped.
    t = std::clamp(t, 0.0, 1.0);
    const double s = 1.0 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    return {a * p0_.x + b * p1_.x + c * p2_.x + d * p3_.x, a * p0_.y + b * p1_.y + c * p2_.y + d * p3_.y};
}

Angle Bezier::tangentAngle(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0.0) {
        // At an end, a handle on its anchor gives no direction, so the next control point is
        // tried, then the chord.
        if (!p1_.closeTo(p0_, kOnAnchor)) return direction(p0_, p1_);
        if (!p2_.closeTo(p0_, kOnAnchor)) return direction(p0_, p2_);
        return direction(p0_, p3_);
    }
    if (t == 1.0) {
        if (!p2_.closeTo(p3_, kOnAnchor)) return direction(p2_, p3_);
        if (!p1_.closeTo(p3_, kOnAnchor)) return direction(p1_, p3_);
        return direction(p0_, p3_);
    }
    const ArtboardPoint d = host::derivative(*this, t);
    // A zero derivative inside the segment falls back to the chord from p0 to p3.
    if (d.x == 0.0 && d.y == 0.0) return direction(p0_, p3_);
    return direction(ArtboardPoint(), d);
}

}  // namespace hdi::core
