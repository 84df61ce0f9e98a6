#include "vx/geo/PathHelpers.h"

#include <cmath>

#include "hdi/core/Alerts.h"
#include "vxGlobals.h"

namespace vx::geo {

using hdi::core::Angle;
using hdi::core::ArtboardPoint;

bool isEditablePath(ArtObject* art) {
    if (!art) return false;
    const hdi::core::Art a(art);
    return !a.isEmpty() && !a.locked() && !a.hidden() && a.artType() == hdi::core::PathArtType;
}

void safelyDisposeArt(ArtObject* art) {
    if (!art) return;
    for (ArtObject** handle : {&vxg.refPath, &vxg.newPath, &vxg.newPath2}) {
        if (*handle == art) *handle = nullptr;
    }
    hdi::core::Art doomed(art);
    if (!doomed.dispose()) hdi::core::alerts::message("An Art object from AIArtHandle could not be deleted.");
}

void reverseRefPath() { reverseAIPath(vxg.refPath); }

void reverseAIPath(ArtObject* art) {
    if (!art) return;
    hdi::core::Art(art).path()->reverseSegs();
}

Angle getExitAngle(hdi::core::PathArt* path) {
    const auto bez = path->bezier(static_cast<std::int16_t>(path->segCount() - 1));
    return bez ? bez->tangentAngle(1.0) : Angle();
}

hdi::core::ArtboardSegPoint getPathSegPt(ArtObject* art, std::int16_t index) {
    hdi::core::Art a(art);
    const std::int16_t count = a.path()->segPointCount();
    if (count == 0 || index < 0) return {};
    const auto one = a.path()->segPoints(index < count ? index : static_cast<std::int16_t>(count - 1), 1);
    return one.front();
}

ArtboardPoint averagePoints(ArtboardPoint a, ArtboardPoint b) {
    // The sum of two far points of the same sign may pass the largest number though their midpoint
    // does not; halves first would give another last bit for the smallest numbers, so only then.
    const ArtboardPoint mid = (a + b) / 2.0;
    return {std::isfinite(mid.x) ? mid.x : a.x / 2.0 + b.x / 2.0, std::isfinite(mid.y) ? mid.y : a.y / 2.0 + b.y / 2.0};
}

}  // namespace vx::geo
