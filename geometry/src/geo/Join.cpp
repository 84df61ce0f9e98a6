#include "vx/geo/Join.h"

#include <vector>

#include "JoinAnchors.h"
#include "hdi/core/Art.h"
#include "vx/geo/PathHelpers.h"

namespace vx::geo {

using hdi::core::ArtboardSegPoint;

void appendPath(ArtObject* target, ArtObject* piece, bool merge, bool average) {
    tryAppendPath(target, piece, merge, average);
}

bool tryAppendPath(ArtObject* target, ArtObject* piece, bool merge, bool average) {
    if (target == piece) return false;
    // Null, removed, non-path or empty art has no end to join at; leave everything as it is.
    const int nA = anchorCount(target);
    const int nB = anchorCount(piece);
    if (nA == 0 || nB == 0) return false;

    ArtboardSegPoint joint = getPathSegPt(target, static_cast<std::int16_t>(nA - 1));
    ArtboardSegPoint first = getPathSegPt(piece, 0);
    int keep = nA;
    if (merge) {
        joint = averageSegPoints(&joint, &first, average);
        keep = nA - 1;
    }
    if (refuseTooManyPoints(keep + nB)) return false;

    // Without a merge the joint is the target's own last anchor, which stays as it is.
    const hdi::core::Art pieceArt(piece);
    std::vector<ArtboardSegPoint> tail = pieceArt.path()->segPoints(0, static_cast<std::int16_t>(nB));
    if (merge) tail.front() = joint;
    if (!writeTail(target, keep, tail)) return false;
    safelyDisposeArt(piece);
    return true;
}

ArtboardSegPoint averageSegPoints(ArtboardSegPoint* a, ArtboardSegPoint* b, bool average) {
    if (!a || !b) {
        // A missing anchor has nothing to merge with; the one that is given stands as it is.
        return a ? *a : b ? *b : ArtboardSegPoint();
    }
    ArtboardSegPoint merged;
    merged.p = averagePoints(a->p, b->p);
    if (average) {
        merged.in = averagePoints(a->in, b->in);
        merged.out = averagePoints(a->out, b->out);
    } else {
        merged.in = a->in;    // arriving at the target's end
        merged.out = b->out;  // leaving the piece's start
    }
    merged.corner = false;
    return merged;
}

void concat_path(ArtObject* a, ArtObject* b, std::int16_t route, bool merge, bool average) {
    if (a == b) return;
    // A refused join turns a reversed path back, so a refusal leaves both paths as they were.
    switch (route) {
        case 1:
            reverseAIPath(a);
            if (!tryAppendPath(a, b, merge, average)) reverseAIPath(a);
            break;
        case 2: tryAppendPath(b, a, merge, average); break;
        case 3: tryAppendPath(a, b, merge, average); break;
        case 4:
            reverseAIPath(b);
            if (!tryAppendPath(a, b, merge, average)) reverseAIPath(b);
            break;
        default: break;
    }
}

}  // namespace vx::geo
