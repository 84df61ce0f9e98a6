// One anchor of a path: its point, in-handle, out-handle and corner flag. A handle equal to
// its anchor means the anchor has no such handle.
#pragma once

#include "hdi/core/ArtboardPoint.h"

namespace hdi::core {

class ArtboardSegPoint {
public:
    ArtboardPoint p;
    ArtboardPoint in;
    ArtboardPoint out;
    bool corner = true;

    constexpr ArtboardSegPoint() = default;
    constexpr ArtboardSegPoint(const ArtboardPoint& p_, const ArtboardPoint& in_, const ArtboardPoint& out_,
                               bool corner_)
        : p(p_), in(in_), out(out_), corner(corner_) {}

    bool operator==(const ArtboardSegPoint& o) const {
        return p == o.p && in == o.in && out == o.out && corner == o.corner;
    }
    bool operator!=(const ArtboardSegPoint& o) const { return !(*this == o); }
};

}  // namespace hdi::core
