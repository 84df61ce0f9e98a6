/*
 * Turns the mouse-down hit test stored in vxg into the drag's reference path, where on that path
 * the drag began, and the tangent there. It also holds the small path helpers the drawing and
 * joining share. getHitInfo reads vxg.startHitData and vxg.hitPoint, so both must be filled first.
 * It writes vxg.refPath, refPathPlace, hitTangentAngle and workAngle. safelyDisposeArt clears the
 * matching vxg handles before it disposes, so no handle in vxg still names removed art.
 */
#include "vx/geo/HitInfo.h"

#include "hdi/core/Alerts.h"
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
    // Empty hit data clears the reference and raises an alert, but it leaves workAngle and
    // hitTangentAngle as they were.
    if (hit.isEmpty()) {
        vxg.refPath = nullptr;
        vxg.refPathPlace = 0;
        hdi::core::alerts::message("startHitData is empty");
        return;
    }
    const HitType type = hit.hitType();
    if (type == hdi::core::NoHitType) {
        vxg.refPath = nullptr;
        vxg.refPathPlace = 0;
        vxg.workAngle = Angle(0.0);
        return;
    }
    // Any other hit type returns at once, so refPath, refPathPlace and the angles keep their
    // values from the previous drag.
    if (type != hdi::core::SegPointHitType && type != hdi::core::SegmentHitType) return;

    const auto art = hit.art();
    vxg.refPath = art ? art->aiArtHandle() : nullptr;
    if (!vxg.refPath) {  // the art hit has gone since the test
        vxg.refPathPlace = 0;
        return;
    }
    // The default is 3, somewhere along the path; the tests below narrow it.
    vxg.refPathPlace = 3;

    hdi::core::Art ref(vxg.refPath);
    hdi::core::PathArt* path = ref.path();
    if (path->segPointCount() == 1) {
        vxg.refPathPlace = 1;
        return;
    }
    ArtboardPoint first, last;
    // The first end wins when both ends lie within tolerance. For example, with hitPoint (10.2, 5)
    // and first end (10, 5), the place is 2. A closed path is then set back to 3 whatever matched.
    if (path->endPoints(first, last)) {
        if (vxg.hitPoint.closeTo(first, kEndTolerance)) vxg.refPathPlace = 2;
        else if (vxg.hitPoint.closeTo(last, kEndTolerance)) vxg.refPathPlace = 4;
    }
    if (path->closed()) vxg.refPathPlace = 3;

    // The tangent is taken at the hit's t on the segment that was hit, and workAngle starts from
    // it.
    if (path->segCount() > 0) {
        const auto bez = path->bezier(hit.segIndex());
        vxg.hitTangentAngle = bez->tangentAngle(hit.tValue());
        vxg.workAngle = vxg.hitTangentAngle;
    }
}

bool isEditablePath(ArtObject* art) {
    if (!art) return false;
    const hdi::core::Art a(art);
    return !a.isEmpty() && !a.locked() && !a.hidden() && a.artType() == hdi::core::PathArtType;
}

void safelyDisposeArt(ArtObject* art) {
    if (!art) return;
    // All three handles are checked, since the same art may sit in more than one of them.
    for (ArtObject** handle : {&vxg.refPath, &vxg.newPath, &vxg.newPath2}) {
        if (*handle == art) *handle = nullptr;
    }
    hdi::core::Art doomed(art);
    // The handles are already cleared by this point, whether or not the dispose succeeds.
    if (!doomed.dispose()) hdi::core::alerts::message("An Art object from AIArtHandle could not be deleted.");
}

void reverseRefPath() { reverseAIPath(vxg.refPath); }

void reverseAIPath(ArtObject* art) {
    if (!art) return;
    hdi::core::Art(art).path()->reverseSegs();
}

Angle getExitAngle(hdi::core::PathArt* path) {
    // This is the tangent at t = 1 of the last segment; a null segment gives the default Angle.
    const auto bez = path->bezier(static_cast<std::int16_t>(path->segCount() - 1));
    return bez ? bez->tangentAngle(1.0) : Angle();
}

hdi::core::ArtboardSegPoint getPathSegPt(ArtObject* art, std::int16_t index) {
    hdi::core::Art a(art);
    const std::int16_t count = a.path()->segPointCount();
    if (count == 0 || index < 0) return {};
    // An index past the end reads the last anchor: count 5 and index 9 read anchor 4. An empty
    // path or a negative index gives a default-constructed anchor.
    const auto one = a.path()->segPoints(index < count ? index : static_cast<std::int16_t>(count - 1), 1);
    return one.front();
}

// The midpoint of (0,0) and (4,2) is (2,1).
ArtboardPoint averagePoints(ArtboardPoint a, ArtboardPoint b) { return (a + b) / 2.0; }

}  // namespace vx::geo
