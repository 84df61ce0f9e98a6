// The Turnout tool: a straight leg and a diverging route from one start point, built together
// in a group carrier so that the layouts and the placement move both at once.
#include <cmath>
#include <iostream>
#include <memory>

#include "draw/Frame.h"
#include "hdi/core/Draw.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vx/geo/PathHelpers.h"
#include "vxGlobals.h"

namespace vx::geo {

using namespace frame;

namespace {

// Points per unit of u (along the track) and of h (across it).
struct Coefficients {
    double u, h;
};
constexpr double kStraightLength = 1156.9258;  // u
constexpr Coefficients kRouteStartOut{370.7276, 0.0};
constexpr Coefficients kRouteEnd{1150.5469, 71.9473};
constexpr Coefficients kRouteEndIn{808.0264, 28.9082};
// The guide line runs on from the route's end, in h.
constexpr double kGuideLength = 3000.0;

// The control key's layouts: each press during a drag switches between the last two.
enum class Layout {
    Plain,
    MirroredEndForEnd,  // about the middle of the straight leg
    FromDivergingEnd,   // the route's end at the start point
};

Layout layoutOf(bool controlDown, bool controlToggle) {
    if (!controlDown) return Layout::Plain;
    return controlToggle ? Layout::MirroredEndForEnd : Layout::FromDivergingEnd;
}

void printLine(const char* text) { std::cout << text << std::endl; }

// The layout laid from the diverging end: the route's end comes to the origin and the route is
// turned round so that it leaves the origin in the direction of travel.
void layFromDivergingEnd(Art& carrier, Art& route, Art* guide, const ArtboardPoint& routeEnd, double exitDegrees) {
    carrier.move(kOrigin, routeEnd, true);
    reverseAIPath(route.aiArtHandle());
    const Angle turn(exitDegrees > 0.0 ? 180.0 - exitDegrees : -180.0 - exitDegrees, Angle::DegreesUnits);
    carrier.rotate(turn, kOrigin, true);
    if (guide) {
        guide->move(kOrigin, routeEnd, false);
        guide->rotate(turn, kOrigin, false);
    }
}

// The mouse-up join onto the reference path when the drag began at one of its ends: which piece
// grows the path depends on the layout. The other pieces stay separate paths and are selected
// beside it.
void joinTurnout(Art& straight, bool straightDrawn, Art& route, Layout layout, ArtObject* reference,
                 std::int16_t place) {
    Art* piece = nullptr;
    Art* beside = nullptr;
    if (reference && isAtAnEnd(place)) {
        if (layout == Layout::FromDivergingEnd) {
            piece = &route;  // already turned round by its layout
            beside = straightDrawn ? &straight : nullptr;
        } else if (layout == Layout::MirroredEndForEnd) {
            // Mirrored end for end, the common end lies ahead of the start point. Without the
            // straight leg no piece begins at the start point, so nothing is joined.
            if (straightDrawn) {
                reverseAIPath(straight.aiArtHandle());
                piece = &straight;
                beside = &route;
            }
        } else if (straightDrawn) {
            printLine("else includes straight");
            piece = &straight;
            beside = &route;
        } else {
            printLine("else else?");
            piece = &route;
        }
    }
    if (!piece) {
        if (straightDrawn) straight.setSelected(true);
        return;
    }
    joinAtDragEnd(reference, place, piece->aiArtHandle());
    if (beside) beside->setSelected(true);
}

}  // namespace

void drawTurnout() {
    vxg.refPath = usableReference(vxg.refPath, vxg.mouseDownPass);
    const TrackScales s = trackScales(vxg.planScale, vxg.trackCenters, vxg.turnoutNumber, vxg.flipSide);
    const auto at = [&s](const Coefficients& c) { return ArtboardPoint(c.u * s.u, c.h * s.h); };
    // In the middle of a path, or with command held, the existing track is the straight leg.
    const bool straightDrawn = vxg.refPathPlace != kElsewhereOnPath && !vxg.commandDown;
    const Angle direction = vxg.refPath ? alongReference(vxg.dragAngle, vxg.workAngle) : Angle(vxg.workAngle);
    const Layout layout = layoutOf(vxg.controlDown, vxg.controlToggle);

    const auto layerGroup = currentLayerGroup();
    Art carrier(hdi::core::GroupArtType, hdi::core::InsideOnTopPaintOrder, layerGroup.get());

    const ArtboardPoint straightEnd(kStraightLength * s.u, 0.0);
    Art straight;
    if (straightDrawn) {
        straight = Art(hdi::core::PathArtType, hdi::core::InsideOnTopPaintOrder, &carrier);
        setOpenAnchors(straight, {cornerAnchor(kOrigin), cornerAnchor(straightEnd)});
    }
    const ArtboardPoint routeEnd = at(kRouteEnd);
    Art route(hdi::core::PathArtType, hdi::core::InsideOnTopPaintOrder, &carrier);
    setOpenAnchors(
        route, {smoothAnchor(kOrigin, kOrigin, at(kRouteStartOut)), smoothAnchor(routeEnd, at(kRouteEndIn), routeEnd)});

    const Angle exit = getExitAngle(route.path());
    std::unique_ptr<Art> guide;
    if (vxg.dragging)
        guide = hdi::core::draw::line(routeEnd, routeEnd.move(std::fabs(kGuideLength * s.h), exit), nullptr);

    const hdi::core::PathStyle style = trackStyle(kTrackWidth, true, vxg.refPath);
    route.path()->setStyle(style);
    if (straightDrawn) {
        straight.path()->setStyle(style);
        vxg.newPath = straight.aiArtHandle();
    }
    vxg.newPath2 = route.aiArtHandle();

    if (layout == Layout::MirroredEndForEnd) {
        const ArtboardPoint pivot(straightEnd.x * 0.5, 0.0);
        carrier.scale(-1.0, 1.0, pivot, true);
        if (guide) guide->scale(-1.0, 1.0, pivot, false);
    } else if (layout == Layout::FromDivergingEnd) {
        layFromDivergingEnd(carrier, route, guide.get(), routeEnd, exit.asDegrees());
    }

    deselectAll();
    place(carrier, direction, vxg.dragStartPoint, true, true);
    if (guide) place(*guide, direction, vxg.dragStartPoint, false, false);

    // The pieces leave the carrier for the top of the layer; the route ends up uppermost.
    route.reorder(hdi::core::AbovePaintOrder, &carrier);
    route.setSelected(true);
    if (straightDrawn) straight.reorder(hdi::core::AbovePaintOrder, &carrier);
    carrier.dispose();

    if (isMouseUpPass(vxg.dragging, vxg.mouseDownPass)) {
        joinTurnout(straight, straightDrawn, route, layout, vxg.refPath, vxg.refPathPlace);
    }
    vxg.annoText = turnoutText(vxg.turnoutNumber);
}

}  // namespace vx::geo
