/*
 * Provides anchor-level helpers for the path joiner. They cover removing art while keeping the
 * gathered path lists consistent, forwarding to the track geometry's helpers, straightening
 * handles at a joint, testing end segments, and rewriting a path's last anchor.
 */
#include "vx/conc/ConcHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "JoinAnchors.h"
#include "vx/conc/PathGathering.h"
#include "vx/geo/PathAngles.h"
#include "vx/geo/PathHelpers.h"

namespace vx::conc {

using hdi::core::Angle;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

void safelyDisposeArt(ArtObject*& art) {
    ArtObject* const doomed = art;  // art may be one of the list entries cleared below
    if (!doomed) return;
    hdi::core::Art(doomed).dispose();
    // After disposal, every list entry equal to the art becomes null, so the joiners' loops that
    // skip null entries pass over it. The caller's own pointer is nulled last.
    for (std::vector<ArtObject*>* list : {&vPaths, &vUPaths}) {
        const auto it = std::find(list->begin(), list->end(), doomed);
        if (it != list->end()) *it = nullptr;
    }
    art = nullptr;
}

// Reversal, anchor access and point arithmetic are the same as the track geometry's own, so
// they forward to it.
void reverseAIPath(ArtObject* art) { vx::geo::reverseAIPath(art); }

ArtboardSegPoint getPathSegPt(ArtObject* art, std::int16_t i) { return vx::geo::getPathSegPt(art, i); }

ArtboardPoint averagePoints(ArtboardPoint a, ArtboardPoint b) { return vx::geo::averagePoints(a, b); }

void alignSegPtHandles(ArtboardSegPoint& anchor, double tolerance, int mode) {
    // A retracted handle has no direction, so there is nothing to align.
    if (anchor.in == anchor.p || anchor.p == anchor.out) return;
    const Angle arriving = (anchor.in ^ anchor.p).range0To2Pi();
    const Angle leaving = (anchor.p ^ anchor.out).range0To2Pi();
    // The bend is half the difference between the arriving and leaving directions. For example,
    // with in (0,0), p (10,0) and out (20,0.2), the leaving direction is about 1.15°, so the bend
    // is about 0.57° and passes a tolerance of 1. A bend above the tolerance is kept as a real
    // corner.
    const double bend = (arriving.delta(leaving) / 2.0).asDegrees();
    if (std::fabs(bend) > tolerance) return;
    switch (mode) {
        // Both handles are put on the line from in to out, each keeping its own length, so the
        // anchor becomes smooth.
        case 2: {
            const Angle along = anchor.in ^ anchor.out;
            const double inLength = anchor.in | anchor.p;
            const double outLength = anchor.p | anchor.out;
            anchor.in = anchor.p.move(-inLength, along);
            anchor.out = anchor.p.move(outLength, along);
            break;
        }
        // Modes 1 and 3 only clear the corner flag; any other mode leaves the anchor untouched.
        case 1:
        case 3: anchor.corner = false; break;
        default: break;
    }
}

bool isSimpleSegPt(const ArtboardSegPoint& anchor) { return anchor.in == anchor.p && anchor.out == anchor.p; }

double figureBezAngle(hdi::core::PathArt* path, std::int16_t i, double t) {
    return path ? vx::geo::figureBezAngle(path, i, t) : 0.0;
}

Angle getExitAngle(hdi::core::PathArt* path) { return path ? vx::geo::getExitAngle(path) : Angle(); }

bool isStraightBez(ArtObject* art, std::int16_t first) {
    const hdi::core::Art a(art);
    const hdi::core::PathArt* path = a.path();
    // A non-zero first tests the path's first segment, and zero tests its last.
    const auto segment = path->bezier(first != 0 ? 0 : static_cast<std::int16_t>(path->segCount() - 1));
    return segment && !segment->curved();
}

void extendPath(ArtObject* art, ArtboardPoint point) {
    const int n = vx::geo::anchorCount(art);
    if (n == 0) return;
    // keep is n - 1 and the tail holds one anchor, so the last anchor is overwritten by a
    // retracted corner at point and the anchor count stays n.
    vx::geo::writeTail(art, n - 1, {ArtboardSegPoint(point, point, point, true)});
}

}  // namespace vx::conc
