// One cubic segment of a path: start anchor, its out-handle, the end's in-handle, end anchor.
#pragma once

#include "hdi/core/ArtboardPoint.h"

namespace hdi::core {

class Bezier {
public:
    Bezier() = default;
    Bezier(const ArtboardPoint& start, const ArtboardPoint& startOut, const ArtboardPoint& endIn,
           const ArtboardPoint& end)
        : p0_(start), p1_(startOut), p2_(endIn), p3_(end) {}

    const ArtboardPoint& startPoint() const { return p0_; }
    const ArtboardPoint& startOutHandle() const { return p1_; }
    const ArtboardPoint& endInHandle() const { return p2_; }
    const ArtboardPoint& endPoint() const { return p3_; }

    // False when both handles lie on their anchors (within 0.01 point).
    bool curved() const;
    // The point at parameter t (clamped to 0..1).
    ArtboardPoint pointAt(double t) const;
    // Direction of travel at t (clamped to 0..1). At the ends a handle lying on its anchor
    // (within 0.0001) is passed over for the next control point, so a straight segment's
    // tangent runs along its chord.
    Angle tangentAngle(double t) const;

private:
    ArtboardPoint p0_, p1_, p2_, p3_;
};

}  // namespace hdi::core
