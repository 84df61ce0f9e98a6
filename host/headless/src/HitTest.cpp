/*
 * Tests one path at a point. The nearest anchor within tolerance comes first, then a handle of a
 * selected path, then the nearest segment, then the fill, and the first kind that hits fills the
 * HitResult. Anchor and handle hits share anchorHitPlace to name a segment and t. The segment test
 * skips any curve whose control-point box lies beyond the tolerance before it runs the costlier
 * nearest-point search.
 */
#include "HitTest.h"

#include <cmath>

#include "host/CurveMath.h"

namespace host {

using hdi::core::ArtboardPoint;

namespace {

// The segment and t an anchor hit reports: the segment that starts at the anchor, except the
// last anchor of an open path, which gives the last segment; t marks an open path's ends.
void anchorHitPlace(const ArtObject* path, std::size_t i, HitResult& r) {
    // Example: an open path of four anchors hit at anchor 3 reports segment 2 at t 0.9999, at
    // anchor 0 segment 0 at t 0.0001, and at anchor 1 segment 1 at t 0; a closed path reports
    // segment i at t 0 for every anchor.
    const std::size_t n = path->segs().size();
    if (path->closed()) {
        r.segIndex = static_cast<std::int16_t>(i);
        r.t = 0.0;
        return;
    }
    r.segIndex = static_cast<std::int16_t>(n >= 2 && i == n - 1 ? n - 2 : i);
    r.t = i == 0 ? 0.0001 : (i == n - 1 ? 0.9999 : 0.0);
}

// A cubic lies inside the box of its four control points, so a point more than tol beyond that box
// on either axis cannot be within tol of the curve.
bool farFromSegment(const hdi::core::Bezier& seg, const ArtboardPoint& p, double tol) {
    const ArtboardPoint* q[] = {&seg.startPoint(), &seg.startOutHandle(), &seg.endInHandle(), &seg.endPoint()};
    double left = q[0]->x, right = q[0]->x, top = q[0]->y, bottom = q[0]->y;
    for (const ArtboardPoint* c : q) {
        left = std::fmin(left, c->x);
        right = std::fmax(right, c->x);
        top = std::fmin(top, c->y);
        bottom = std::fmax(bottom, c->y);
    }
    return p.x < left - tol || p.x > right + tol || p.y < top - tol || p.y > bottom + tol;
}

}  // namespace

bool hitPath(const ArtObject* path, const ArtboardPoint& p, std::uint32_t request, double tol, HitResult& r) {
    const auto& segs = path->segs();
    // The walk has already passed over art whose box misses the point: anchors and handles
    // enclose the curve.
    if (segs.empty()) return false;
    // Set before any test, so a miss still leaves r.art pointing at this path.
    r.art = const_cast<ArtObject*>(path);

    if (request & hdi::core::SegPointHitRequest) {
        double best = INFINITY;
        std::size_t at = 0;
        for (std::size_t i = 0; i < segs.size(); ++i) {
            // Keeps the nearest anchor; on a tie the earlier one stays.
            const double d = p | segs[i].p;
            if (d < best) best = d, at = i;
        }
        if (best <= tol) {
            r.type = hdi::core::SegPointHitType;
            r.point = segs[at].p;
            anchorHitPlace(path, at, r);
            return true;
        }
    }
    if ((request & (hdi::core::InHandleHitRequest | hdi::core::OutHandleHitRequest)) && path->selected) {
        // A handle lying on its anchor is no handle.
        auto handleHit = [&](std::uint32_t wanted, const ArtboardPoint& handle, const ArtboardPoint& anchor,
                             hdi::core::HitType type, std::size_t i) {
            if (!(request & wanted) || handle == anchor || !((p | handle) <= tol)) return false;
            r.type = type;
            r.point = handle;
            anchorHitPlace(path, i, r);
            return true;
        };
        // Handles are taken in anchor order, in before out, and the first one within tol wins
        // rather than the nearest.
        for (std::size_t i = 0; i < segs.size(); ++i) {
            const auto& s = segs[i];
            if (handleHit(hdi::core::InHandleHitRequest, s.in, s.p, hdi::core::InHandleHitType, i) ||
                handleHit(hdi::core::OutHandleHitRequest, s.out, s.p, hdi::core::OutHandleHitType, i))
                return true;
        }
    }
    if (request & hdi::core::SegmentHitRequest) {
        // An open path has one segment fewer than anchors, so an open path of a single anchor
        // tests no segment.
        const std::size_t count = path->closed() ? segs.size() : segs.size() - 1;
        Nearest best;
        best.distance = INFINITY;
        std::size_t at = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const hdi::core::Bezier seg = segmentOf(segs, i);
            if (farFromSegment(seg, p, tol)) continue;
            const Nearest n = nearestOnBezier(seg, p);
            if (n.distance < best.distance) best = n, at = i;
        }
        if (best.distance <= tol) {
            r.type = hdi::core::SegmentHitType;
            r.point = best.point;
            r.segIndex = static_cast<std::int16_t>(at);
            r.t = best.t;
            return true;
        }
    }
    if ((request & hdi::core::FillHitRequest) && path->style().fillVisible &&
        insideOutline(segs, p, path->style().evenOdd)) {
        r.type = hdi::core::FillHitType;
        r.point = p;
        r.segIndex = 0;
        r.t = 0.0;
        return true;
    }
    return false;
}

}  // namespace host
