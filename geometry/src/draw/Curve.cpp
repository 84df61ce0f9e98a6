// The Curve tool: sliceCount equal circular arcs of the set radius, optionally led in by an
// easement, as one open path of smooth anchors.
#include <algorithm>
#include <iostream>
#include <vector>

#include "draw/Frame.h"
#include "vx/NumberText.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vxGlobals.h"

namespace vx::geo {

using namespace frame;

namespace {

// Handle length of a cubic quarter circle per unit of radius. Shorter arcs take it in
// proportion to their sweep, not by the tangent formula.
constexpr double kKappa = 0.5522847498307935;
// The easement: a 15-degree arc of 1.5 times the radius.
constexpr double kEasementDegrees = 15.0;
constexpr double kEasementRadiusFactor = 1.5;

double handleLength(const Angle& sweep, double radius) {
    return sweep.asRadians() / (Angle::Pi() / 2.0).asRadians() * kKappa * radius;
}

std::string curveText(double radius, double sliceDegrees, std::int16_t sliceCount) {
    std::string text = formatNumber(radius, -1);
    text += "\"r\n";
    text += formatNumber(sliceDegrees, -1);
    text += kDegreeSign;
    if (sliceCount >= 2) {
        text += 'x';
        text += formatNumber(sliceCount, -1);
        text += " = ";
        text += formatNumber(sliceCount * sliceDegrees, -1);
        text += kDegreeSign;
        text += " total";
    }
    return text;
}

}  // namespace

void drawCurve() {
    vxg.refPath = usableReference(vxg.refPath, vxg.mouseDownPass);

    // Begun on a path, the curve bends the other way by default.
    const bool flip = vxg.flipSide != (vxg.refPathPlace != kNoReferencePath);
    const Angle direction = pieceDirection(vxg.workAngle, vxg.refPathPlace, vxg.dragAngle);

    const double r = curveRadiusPoints(vxg.curveRadius, vxg.planScale);
    const Angle theta(vxg.sliceDegrees, Angle::DegreesUnits);
    const double k = handleLength(theta, r);
    vxg.easement = vxg.commandDown;

    std::cout << "r = " << r << " pts" << std::endl;
    std::cout << "arcKappa = " << k << " pts" << std::endl;

    Art curve = newPieceArt(vxg.refPath);
    curve.path()->setClosed(false);

    std::vector<ArtboardSegPoint> anchors;
    // At least one arc is always drawn.
    const int arcs = std::max<int>(vxg.sliceCount, 1);
    anchors.reserve(static_cast<std::size_t>(arcs) + 2);
    ArtboardPoint p = kOrigin;
    Angle d(0.0, Angle::RadiansUnits);

    if (vxg.easement) {
        const Angle e(kEasementDegrees, Angle::DegreesUnits);
        const double re = kEasementRadiusFactor * r;
        const double hE = handleLength(e, re);
        const ArtboardPoint centre(0.0, -re);  // to the left of the start
        const ArtboardPoint junction = kOrigin.rotate(centre, e);
        anchors.push_back(smoothAnchor(kOrigin, kOrigin, ArtboardPoint(hE, 0.0)));
        // The easement's handle behind the junction, the main arc's ahead of it.
        anchors.push_back(smoothAnchor(junction, junction.move(-hE, e), junction.move(k, e)));
        p = junction;
        d = e;
    }

    // One centre for all the main arcs, r to the left of the current direction.
    const ArtboardPoint centre = p.move(r, d + Angle::Pi() / 2.0);
    if (!vxg.easement) anchors.push_back(smoothAnchor(p, p, p.move(k, d)));
    for (int i = 0; i < arcs; ++i) {
        p = p.rotate(centre, theta);
        d += theta;
        anchors.push_back(smoothAnchor(p, p.move(-k, d), p.move(k, d)));
    }
    curve.path()->setSegPoints(0, anchors);
    curve.path()->setSegPointCount(static_cast<std::int16_t>(anchors.size()));

    curve.scale(1.0, flip ? -1.0 : 1.0, kOrigin, false);
    place(curve, direction, vxg.dragStartPoint, false);
    ArtObject* handle = curve.aiArtHandle();
    vxg.newPath = handle;

    curve.path()->setStyle(trackStyle(kTrackWidth, true, vxg.refPath));
    deselectAll();
    curve.setSelected(true);

    if (isMouseUpPass(vxg.dragging, vxg.mouseDownPass)) joinAtEitherEnd(vxg.refPath, vxg.refPathPlace, handle);
    vxg.annoText = curveText(vxg.curveRadius, vxg.sliceDegrees, vxg.sliceCount);
}

}  // namespace vx::geo
