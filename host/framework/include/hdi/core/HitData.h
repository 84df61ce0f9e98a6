// The result of a hit test at a point: what was hit, where, and on which segment.
#pragma once

#include <cstdint>
#include <memory>

#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/Types.h"

namespace host {
struct HitResult;
}

namespace hdi::core {

class Art;

class HitData {
public:
    // Holds no result.
    HitData();
    // Hit-tests art (with its contents), or the whole current document when art is null, at a
    // point. The tolerance is in view pixels when tolInViewPixels is set, else in points.
    HitData(const Art* art, const ArtboardPoint& point, HitRequest request, double tolerance,
            bool tolInViewPixels = true);

    // Copies share the result.
    HitData(const HitData&) = default;
    HitData& operator=(const HitData&) = default;

    bool isEmpty() const { return result_ == nullptr; }
    bool hit() const;
    // The art hit, as a new handle; null when nothing was hit.
    std::unique_ptr<Art> art() const;
    // The anchor or handle for such a hit, the nearest point on the segment for a segment hit,
    // else the tested point.
    ArtboardPoint point() const;
    HitType hitType() const;
    std::int16_t segIndex() const;
    double tValue() const;

private:
    std::shared_ptr<const host::HitResult> result_;
};

}  // namespace hdi::core
