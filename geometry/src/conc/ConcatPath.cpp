#include "vx/conc/ConcatPath.h"

#include <cmath>
#include <vector>

#include "JoinAnchors.h"
#include "hdi/core/Art.h"
#include "vx/conc/ConcHelpers.h"

namespace vx::conc {

using hdi::core::Angle;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

namespace {

// Straight end segments closer in direction than this are one line, and their joint goes.
const Angle kCollinearTolerance(1.0, Angle::DegreesUnits);

// True when a's last segment and b's first are both straight and run the same way. Either path
// needs a real segment there: a one-anchor path has none, and dropping its anchor as a "joint"
// would lose it.
bool collinearJoint(const hdi::core::Art& a, int nA, const hdi::core::Art& b, int nB) {
    if (nA < 2 || nB < 2) return false;
    const auto lastOfA = a.path()->bezier(static_cast<std::int16_t>(nA - 2));
    if (!lastOfA || lastOfA->curved()) return false;
    const auto firstOfB = b.path()->bezier(0);
    if (!firstOfB || firstOfB->curved()) return false;
    const Angle chordA = lastOfA->startPoint() ^ lastOfA->endPoint();
    const Angle chordB = firstOfB->startPoint() ^ firstOfB->endPoint();
    return chordA.equalWithinTol(chordB, kCollinearTolerance);
}

}  // namespace

bool concat_path(ArtObject*& a, ArtObject*& b, double maxDistance, double maxVariance, double alignTolerance) {
    if (a == b) return false;  // before the route step, so not even a reversal happens
    switch (getConnectionRoute(a, b, maxDistance, maxVariance)) {
        case 1: reverseAIPath(a); break;
        case 2: break;
        case 3:
            reverseAIPath(a);
            reverseAIPath(b);
            break;
        case 4: reverseAIPath(b); break;
        default: return false;
    }
    return appendPath(a, b, alignTolerance);
}

std::int16_t getConnectionRoute(ArtObject* a, ArtObject* b, double maxDistance, double maxVariance) {
    ArtboardPoint a0, a1, b0, b1;
    const hdi::core::Art artA(a), artB(b);
    if (artA.artType() != hdi::core::PathArtType || artB.artType() != hdi::core::PathArtType) return 0;
    // A closed path has no ends. Joining at one of its anchors would rewrite it open, losing its
    // closing side and a corner, so it is never joined.
    if (artA.path()->closed() || artB.path()->closed()) return 0;
    if (!artA.path()->endPoints(a0, a1) || !artB.path()->endPoints(b0, b1)) return 0;

    const double distance[] = {a0 | b0, a1 | b0, a0 | b1, a1 | b1};
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        if (distance[i] < distance[nearest]) nearest = i;
    }
    if (distance[nearest] > maxDistance) return 0;
    const auto route = static_cast<std::int16_t>(nearest + 1);
    return tangentVariance(a, b, route) <= maxVariance ? route : 0;
}

double tangentVariance(ArtObject* a, ArtObject* b, std::int16_t route) {
    Angle inA, outA, inB, outB;
    figureInOutAngles(a, inA, outA);
    figureInOutAngles(b, inB, outB);
    Angle turn;
    switch (route) {
        case 1: turn = (inB + Angle::Pi()) - inA; break;
        case 2: turn = inB - outA; break;
        case 3: turn = outB - inA; break;
        case 4: turn = (outB + Angle::Pi()) - outA; break;
        default: return 180.0;  // no such joint: the worst turn, so no limit lets it pass
    }
    return std::fabs(std::trunc(turn.rangeNegPiToPi().asDegrees()));
}

void figureInOutAngles(ArtObject* art, Angle& in, Angle& out) {
    in = out = Angle();
    const hdi::core::Art path(art);
    const int n = vx::geo::anchorCount(art);
    if (n == 0) return;
    // The segment that ends at the last anchor: the join reads a closed path like an open one.
    const auto first = path.path()->bezier(0);
    const auto last = path.path()->bezier(static_cast<std::int16_t>(n >= 2 ? n - 2 : 0));
    in = first->tangentAngle(0.0);
    out = last->tangentAngle(1.0);
}

bool appendPath(ArtObject*& a, ArtObject*& b, double alignTolerance) {
    if (a == b) return false;
    const int nA = vx::geo::anchorCount(a);
    const int nB = vx::geo::anchorCount(b);
    if (nA == 0 || nB == 0) return false;
    const hdi::core::Art artA(a), artB(b);
    const bool collinear = collinearJoint(artA, nA, artB, nB);

    ArtboardSegPoint endOfA = getPathSegPt(a, static_cast<std::int16_t>(nA - 1));
    ArtboardSegPoint startOfB = getPathSegPt(b, 0);
    endOfA.out = startOfB.out;
    startOfB.in = endOfA.in;
    endOfA.corner = startOfB.corner = false;
    ArtboardSegPoint merged = averageSegPoints(&endOfA, &startOfB);
    alignSegPtHandles(merged, alignTolerance, 2);

    const int dropped = collinear ? 1 : 0;
    if (vx::geo::refuseTooManyPoints((nA - 1) + nB - dropped)) return false;

    // A keeps all but its last anchor; B's anchors, less the one a collinear joint drops, follow.
    std::vector<ArtboardSegPoint> tail =
        artB.path()->segPoints(static_cast<std::int16_t>(dropped), static_cast<std::int16_t>(nB - dropped));
    if (!collinear) tail.front() = merged;
    if (!vx::geo::writeTail(a, nA - 1, tail)) return false;
    safelyDisposeArt(b);
    return true;
}

ArtboardSegPoint averageSegPoints(ArtboardSegPoint* s1, ArtboardSegPoint* s2) {
    if (!s1 || !s2) return s1 ? *s1 : s2 ? *s2 : ArtboardSegPoint();
    ArtboardSegPoint merged;
    merged.p = averagePoints(s1->p, s2->p);
    const bool neitherIn = s1->in == s1->p && s2->in == s2->p;
    const bool neitherOut = s1->out == s1->p && s2->out == s2->p;
    merged.in = neitherIn ? merged.p : s2->in;
    merged.out = neitherOut ? merged.p : s1->out;
    merged.corner = false;
    return merged;
}

}  // namespace vx::conc
