#include "vx/conc/BatchJoin.h"

#include <cstddef>
#include <vector>

#include "JoinAnchors.h"
#include "hdi/core/Art.h"
#include "hdi/core/Document.h"
#include "hdi/core/Illustrator.h"
#include "vx/conc/ConcHelpers.h"
#include "vx/conc/ConcatPath.h"
#include "vx/conc/PathGathering.h"
#include "vxGlobals.h"

namespace vx::conc {

using hdi::core::ArtboardSegPoint;

namespace {

int segmentCount(ArtObject* art) { return hdi::core::Art(art).path()->segCount(); }

void selectAndClose(ArtObject* art, double maxDistance, double maxVariance, double alignTolerance) {
    hdi::core::Art(art).select();
    closeClosePath(art, maxDistance, maxVariance, alignTolerance);
}

void emptyLists() {
    vPaths.clear();
    vUPaths.clear();
}

}  // namespace

void concatSelectedPaths(double maxDistance, double maxVariance, double alignTolerance) {
    getAllPaths();
    const std::size_t n = vPaths.size();
    if (n == 0) return;
    if (n == 1) {
        vPaths.clear();
        return;
    }
    if (hdi::core::CurrentDocument* doc = hdi::core::Illustrator::instance()->currentDocument()) doc->deselectAllArt();

    for (std::size_t i = 0; i + 1 < n; ++i) {
        ArtObject* a = vPaths[i];
        if (!a) continue;
        bool lastJoined = false;
        do {
            lastJoined = false;
            for (std::size_t j = i + 1; j < n; ++j) {
                if (!vPaths[j]) continue;
                lastJoined = concat_path(a, vPaths[j], maxDistance, maxVariance, alignTolerance);
                // A grown path may now meet one passed over before, so the scan goes on from
                // index 1 (its own entry is refused as a join with itself).
                if (lastJoined) j = 0;
            }
        } while (lastJoined);
        selectAndClose(a, maxDistance, maxVariance, alignTolerance);
    }
    emptyLists();
}

void assimSelectedPaths(double maxDistance, double maxVariance, double alignTolerance) {
    getAllPaths();
    for (ArtObject* a : vPaths) {
        if (!a) continue;
        const int segmentsOfA = segmentCount(a);  // taken once, before A grows
        bool lastJoined = false;
        do {
            lastJoined = false;
            for (std::size_t j = 0; j < vUPaths.size(); ++j) {
                if (!vUPaths[j]) continue;
                if (segmentsOfA + segmentCount(vUPaths[j]) > vx::geo::kMaxJoinedAnchors) {
                    vxg.tooManyPoints = true;
                    continue;
                }
                lastJoined = concat_path(a, vUPaths[j], maxDistance, maxVariance, alignTolerance);
                if (lastJoined) j = 0;  // the scan goes on from index 1
            }
        } while (lastJoined);
        selectAndClose(a, maxDistance, maxVariance, alignTolerance);
    }
    emptyLists();
}

void closeClosePath(ArtObject* art, double endTolerance, double maxVariance, double alignTolerance) {
    // A single anchor is both ends: merging it with itself and dropping the last would empty the
    // path. A path that is closed already has no ends to meet.
    const int n = vx::geo::anchorCount(art);
    if (n < 2) return;
    hdi::core::Art closing(art);
    hdi::core::PathArt* path = closing.path();
    if (path->closed()) return;

    std::vector<ArtboardSegPoint> anchors = path->segs(0, static_cast<std::int16_t>(n));
    const ArtboardSegPoint& first = anchors.front();
    const ArtboardSegPoint& last = anchors.back();
    if (!first.p.closeTo(last.p, endTolerance)) return;
    if (tangentVariance(art, art, 2) > maxVariance) return;

    ArtboardSegPoint merged(averagePoints(first.p, last.p), last.in, first.out, false);
    alignSegPtHandles(merged, alignTolerance, 2);
    anchors.front() = merged;
    anchors.pop_back();
    // Written over the path before its last anchor goes, so that anchors the host refuses (a
    // merged anchor beyond the largest number) leave the path as it was, open and whole.
    if (!path->setSegs(0, anchors) || !path->setSegCount(static_cast<std::int16_t>(n - 1))) return;
    path->setClosed(true);
}

void testme() {
    getAllPaths();
    if (vPaths.empty() || !vPaths.front()) return;
    hdi::core::Art art(vPaths.front());
    std::vector<ArtboardSegPoint> anchors = art.path()->segs(0, vx::geo::kMaxJoinedAnchors);
    if (anchors.size() < 2) return;
    alignSegPtHandles(anchors[1], vxg.alignTolerance, 2);
    art.path()->setSegs(0, anchors);
}

}  // namespace vx::conc
