/*
 * Reads tangent directions from the Bezier segments of paths: a path's start and end angles, the
 * angle at the stored start hit, the gap between two segments' start directions, and which pair of
 * ends of two paths lie nearest. Results meant for shared state go to vxg.
 */
#include "vx/geo/PathAngles.h"

#include <cmath>

#include "vxGlobals.h"

namespace vx::geo {

using hdi::core::Angle;
using hdi::core::ArtboardPoint;

// Scales linearly with the sweep: radius 24 at 90 degrees gives about 13.25, and 45 degrees gives
// half that.
double ControlHandleLength(double radius, double degrees) { return radius * 0.5522768 * degrees / 90.0; }

void figureInOutAngles(const hdi::core::Art& art, Angle& in, Angle& out) {
    in = out = Angle();
    if (art.isEmpty()) return;
    const hdi::core::PathArt* path = art.path();
    const auto first = path->bezier(0);
    const auto last = path->bezier(static_cast<std::int16_t>(path->segCount() - 1));
    if (first) in = first->tangentAngle(0.0);
    if (last) out = last->tangentAngle(1.0);
}

void figureInOutAngles(hdi::core::Art art) {
    Angle in, out;
    figureInOutAngles(art, in, out);
    if (art.isEmpty()) vxg.dragAngle = Angle();
}

void figureTangentAngle() {
    if (!vxg.refPath) {
        vxg.workAngle = Angle();
        return;
    }
    hdi::core::Art ref(vxg.refPath);
    const auto bez = ref.path()->bezier(vxg.startHitData.segIndex());
    if (bez) vxg.workAngle = bez->tangentAngle(vxg.startHitData.tValue());
}

double figureBezAngle(hdi::core::PathArt* path, std::int16_t segment, double t) {
    const auto bez = path->bezier(segment);
    return bez ? bez->tangentAngle(t).asDegrees() : 0.0;
}

double tangentVariance(hdi::core::PathArt* a, double segmentOfA, hdi::core::PathArt* b, double segmentOfB,
                       std::int16_t /*route*/) {
    const double alpha = std::trunc(figureBezAngle(a, static_cast<std::int16_t>(segmentOfA), 0.0));
    double beta = std::trunc(figureBezAngle(b, static_cast<std::int16_t>(segmentOfB), 0.0));
    // Turning beta half a turn compares a's start direction with b's start direction reversed;
    // alpha 10 and beta 170 make beta 350, and the raw gap of 340 folds to 20.
    beta = beta <= 179 ? beta + 180 : beta - 180;
    double d = std::fmod(std::fabs(beta - alpha), 360.0);
    if (d > 180) d = 360 - d;
    return d;
}

std::int16_t whichPointsClose(double, double, ArtObject* a, ArtObject* b) {
    ArtboardPoint a0, a1, b0, b1;
    hdi::core::Art artA(a), artB(b);
    artA.path()->endPoints(a0, a1);
    artB.path()->endPoints(b0, b1);
    // The index tells which ends pair up: 0 is both firsts, 1 is a-first with b-last, 2 is a-last
    // with b-first, 3 is both lasts. A tie keeps the lower index.
    const double d[] = {a0 | b0, a0 | b1, a1 | b0, a1 | b1};
    std::int16_t best = 0;
    for (std::int16_t i = 1; i < 4; ++i) {
        if (d[i] < d[best]) best = i;
    }
    return best;
}

}  // namespace vx::geo
