// Hit tests of the headless host's documents.
#include <cmath>

#include "CurveMath.h"
#include "host/Document.h"

namespace host {

using hdi::core::ArtboardPoint;

namespace {

// The segment and t an anchor hit reports: the segment that starts at the anchor, except the
// last anchor of an open path, which gives the last segment; t marks an open path's ends.
void anchorHitPlace(const ArtObject* path, std::size_t i, HitResult& r) {
    const std::size_t n = path->segs.size();
    if (path->closed) {
        r.segIndex = static_cast<std::int16_t>(i);
        r.t = 0.0;
        return;
    }
    // On an open path with 4 anchors, anchor 3 reports segment 2 with t 0.9999 and anchor 0
    // reports segment 0 with t 0.0001, while anchor 1 reports segment 1 with t 0. On a closed
    // path, anchor i reports segment i with t 0.
    r.segIndex = static_cast<std::int16_t>(n >= 2 && i == n - 1 ? n - 2 : i);
    r.t = i == 0 ? 0.0001 : (i == n - 1 ? 0.9999 : 0.0);
}

// A cubic Bezier lies inside the box of its four control points, so a point more than tol outside
// that box cannot be within tol of the curve. This cheap test spares nearestOnBezier; top is the
// smallest y and bottom the largest.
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

// Tries the kinds in a fixed order: anchors, then handles (only on selected paths), then segments,
// then fill. The first kind that hits wins, so an anchor within tol beats a nearer segment.
bool hitPath(const ArtObject* path, const ArtboardPoint& p, std::uint32_t request, double tol, HitResult& r) {
    const auto& segs = path->segs;
    // The anchors and handles enclose the curve, so art whose box misses the point is passed over.
    if (segs.empty() || !path->bounds().intersects(p.x, p.y, tol)) return false;
    r.art = const_cast<ArtObject*>(path);

    if (request & hdi::core::SegPointHitRequest) {
        double best = INFINITY;
        std::size_t at = 0;
        for (std::size_t i = 0; i < segs.size(); ++i) {
            // p | q serves as the distance between two points. The nearest anchor wins, and on a
            // tie the lower index stays.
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
        for (std::size_t i = 0; i < segs.size(); ++i) {
            const auto& s = segs[i];
            // A handle that sits on its own anchor is skipped. Anchors are checked in order, the
            // in handle before the out handle, and the first handle within tol wins rather than
            // the nearest one.
            if ((request & hdi::core::InHandleHitRequest) && s.in != s.p && (p | s.in) <= tol) {
                r.type = hdi::core::InHandleHitType;
                r.point = s.in;
                anchorHitPlace(path, i, r);
                return true;
            }
            if ((request & hdi::core::OutHandleHitRequest) && s.out != s.p && (p | s.out) <= tol) {
                r.type = hdi::core::OutHandleHitType;
                r.point = s.out;
                anchorHitPlace(path, i, r);
                return true;
            }
        }
    }
    if (request & hdi::core::SegmentHitRequest) {
        // An open path with n anchors has n - 1 segments and a closed path has n, the last one
        // joining back to the first; segs is known to be non-empty here, so n - 1 cannot wrap.
        const std::size_t count = path->closed ? segs.size() : segs.size() - 1;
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
    // The fill counts only when it is visible and the point lies inside under the path's even-odd
    // or nonzero rule; the hit reports the point itself, with segment 0.
    if ((request & hdi::core::FillHitRequest) && path->style.fillVisible &&
        insideOutline(segs, p, path->style.evenOdd)) {
        r.type = hdi::core::FillHitType;
        r.point = p;
        r.segIndex = 0;
        r.t = 0.0;
        return true;
    }
    return false;
}

// Walks art topmost first; visit returns true to stop.
template <typename Visit>
bool walk(const ArtObject* art, Visit&& visit) {
    // Hidden art is skipped along with everything under it. Children are visited from firstChild
    // onward, which the walk takes as topmost first.
    if (art->hidden) return false;
    if (art->isPath()) return visit(art);
    for (const ArtObject* c = art->firstChild; c; c = c->next) {
        if (walk(c, visit)) return true;
    }
    return false;
}

template <typename Visit>
void walkDocument(const Document& doc, const ArtObject* only, Visit&& visit) {
    if (only) {
        // With only, just that art's subtree is searched, and nothing at all if effectivelyHidden
        // reports it hidden. Otherwise invisible layers are skipped and the walk stops at the
        // first layer that reports a hit.
        if (!only->effectivelyHidden()) walk(only, visit);
        return;
    }
    for (const auto& layer : doc.layers()) {
        if (layer->visible && walk(layer->group, visit)) return;
    }
}

}  // namespace

HitResult Document::hitTest(const ArtboardPoint& point, std::uint32_t request, double tolerance,
                            const ArtObject* only) const {
    HitResult result;
    result.point = point;
    // Art that is not in this document gives a result with only the point set.
    if (only && !owns(only)) return result;
    walkDocument(*this, only, [&](const ArtObject* path) {
        HitResult r;
        if (!hitPath(path, point, request, tolerance, r)) return false;
        // The first path that reports a hit is the topmost one; returning true stops the walk
        // there.
        result = r;
        return true;
    });
    return result;
}

std::vector<ArtObject*> Document::artAtPoint(const ArtboardPoint& point, std::uint32_t request,
                                             double tolerance) const {
    std::vector<ArtObject*> found;
    walkDocument(*this, nullptr, [&](const ArtObject* path) {
        HitResult r;
        if (hitPath(path, point, request, tolerance, r)) found.push_back(r.art);
        // Returning false keeps the walk going, so every path that is hit is collected, topmost
        // first.
        return false;
    });
    return found;
}

}  // namespace host
