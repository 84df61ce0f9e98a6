/*
 * Classifies the drag's start hit in vxg.startHitData, setting vxg.refPath to the path that was
 * hit and vxg.refPathPlace to where on it the hit falls. For a path with segments it also stores
 * the tangent at the hit in hitTangentAngle and workAngle.
 */
#include "vx/geo/HitInfo.h"

#include "hdi/core/Alerts.h"
#include "hdi/core/Art.h"
#include "vxGlobals.h"

namespace vx::geo {

using hdi::core::Angle;
using hdi::core::ArtboardPoint;
using hdi::core::HitType;

namespace {
// A drag counts as begun at an end when it starts within this many points of it in x and y.
constexpr double kEndTolerance = 0.5;
}  // namespace

void getHitInfo() {
    const hdi::core::HitData& hit = vxg.startHitData;
    if (hit.isEmpty()) {
        vxg.refPath = nullptr;
        vxg.refPathPlace = kNoReferencePath;
        hdi::core::alerts::message("startHitData is empty");
        return;
    }
    const HitType type = hit.hitType();
    if (type == hdi::core::NoHitType) {
        vxg.refPath = nullptr;
        vxg.refPathPlace = kNoReferencePath;
        vxg.workAngle = Angle(0.0);
        return;
    }
    // Other hit types return here and leave refPath, refPathPlace and the angles as they were.
    if (type != hdi::core::SegPointHitType && type != hdi::core::SegmentHitType) return;

    const auto art = hit.art();
    vxg.refPath = art ? art->aiArtHandle() : nullptr;
    if (!vxg.refPath) {  // the art hit has gone since the test
        vxg.refPathPlace = kNoReferencePath;
        return;
    }
    vxg.refPathPlace = kElsewhereOnPath;

    hdi::core::Art ref(vxg.refPath);
    hdi::core::PathArt* path = ref.path();
    if (path->segPointCount() == 1) {
        vxg.refPathPlace = kSinglePointPath;
        return;
    }
    ArtboardPoint first, last;
    if (path->endPoints(first, last)) {
        // Both axis tests are strict, so with tolerance 0.5 a hit at (10.4, 20) is at an end at
        // (10, 20) but one at (10.5, 20) is not; when both ends match, the first end wins.
        if (vxg.hitPoint.closeTo(first, kEndTolerance)) vxg.refPathPlace = kAtFirstEnd;
        else if (vxg.hitPoint.closeTo(last, kEndTolerance)) vxg.refPathPlace = kAtLastEnd;
    }
    // A closed path has no free end, so a hit on its end anchor still counts as elsewhere.
    if (path->closed()) vxg.refPathPlace = kElsewhereOnPath;

    if (path->segCount() > 0) {
        const auto bez = path->bezier(hit.segIndex());
        vxg.hitTangentAngle = bez->tangentAngle(hit.tValue());
        vxg.workAngle = vxg.hitTangentAngle;
    }
}

}  // namespace vx::geo
