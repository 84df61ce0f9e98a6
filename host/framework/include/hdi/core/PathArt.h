// The path view of a path art handle: its anchors, segments, closing and style. It lives inside
// its Art handle and answers as that handle does: 0, false or empty for an empty or stale one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Bezier.h"
#include "hdi/core/Style.h"
#include "hdi/core/Types.h"

namespace hdi::core {

class Art;

class PathArt {
public:
    std::int16_t segPointCount() const;
    // Segments: the anchor count for a closed path, one less for an open one.
    std::int16_t segCount() const;
    // Anchor 0 and the last anchor; false for a path without anchors.
    bool endPoints(ArtboardPoint& first, ArtboardPoint& last) const;
    bool closed() const;
    void setClosed(bool closed);

    // Segment i (an index past the end gives the last one); a one-anchor path gives a segment
    // of zero length at its anchor; null for a path without anchors.
    std::unique_ptr<Bezier> bezier(std::int16_t i) const;

    // Copies of up to count anchors from first.
    std::vector<ArtboardSegPoint> segPoints(std::int16_t first, std::int16_t count) const;
    // Writes the anchors from first on, growing the path as needed; false (and no change) when
    // first lies past the end, the path would pass the host's anchor limit, or a coordinate of
    // the anchors is not finite (which no path holds).
    bool setSegPoints(std::int16_t first, const std::vector<ArtboardSegPoint>& points);
    // Truncates, or grows with copies of the last anchor.
    bool setSegPointCount(std::int16_t count);
    bool deleteSegPoints(std::int16_t first, std::int16_t count);
    // The same anchors seen as segments (each an anchor with its two handles).
    std::vector<ArtboardSegPoint> segs(std::int16_t first, std::int16_t count) const;
    bool setSegs(std::int16_t first, const std::vector<ArtboardSegPoint>& segs);
    bool setSegCount(std::int16_t count);
    // Reverses the anchor order; in- and out-handles trade roles, the shape stays.
    bool reverseSegs();

    PathStyle style() const;
    // A style with a number that is not finite is refused: the path keeps the style it had, as
    // style() shows.
    void setStyle(const PathStyle& style);

private:
    friend class Art;
    explicit PathArt(const Art* owner) : owner_(owner) {}
    ArtObject* node() const;
    const Art* owner_;
};

}  // namespace hdi::core
