/*
 * Drives one mouse-down, drag and mouse-up sequence through a tool's drawing function, setting the
 * shared vxg state and the host's cursor and modifier keys the way the tool callbacks would. Each
 * drag event after the first undoes the art of the previous one through the document's
 * interaction, and mouse-up undoes once more before its final drawing. mouseDown must come first:
 * it begins the document interaction that mouseUp ends, and mouseUp copies vxg before resetting it
 * for the next drag.
 */
#include "DragDriver.h"

#include "hdi/core/Angle.h"
#include "hdi/core/HitData.h"
#include "hdi/core/Types.h"
#include "host/Application.h"
#include "host/Document.h"
#include "vx/geo/Angles.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"

namespace drag_support {

using hdi::core::Angle;
using hdi::core::ArtboardPoint;
using hdi::core::HitData;

namespace {
// The hit tests of the tool callbacks, in view pixels.
constexpr double kMouseDownTolerance = 6.0;
constexpr double kCursorTolerance = 2.0;

// The cursor snaps onto art within the tolerance, as the host's cursor hit test gives it.
ArtboardPoint cursorHitPoint(const ArtboardPoint& at) {
    return HitData(nullptr, at, hdi::core::AllButGuidesHitRequest, kCursorTolerance).point();
}
}  // namespace

// This dereferences the current document, so a document must be open before any event.
host::Document& DragDriver::document() { return *host::Application::instance().currentDocument(); }

void DragDriver::mouseDown(const ArtboardPoint& at, std::uint32_t keys) {
    auto& app = host::Application::instance();
    document().beginInteraction();
    dragEvents_ = 0;
    lastKeys_ = keys;
    app.setCursorLocation(at);
    app.setModifierKeys(keys);

    // The mouse-down hit test uses a 6-pixel tolerance and looks for a segment point or a segment.
    // Its point becomes the start, end, cursor and hit points alike.
    const HitData hit(nullptr, at, hdi::core::SegPointOrSegmentHitRequest, kMouseDownTolerance);
    vxg.shiftDown = vxg.commandDown = vxg.optionDown = vxg.controlDown = false;
    vxg.sliceCount = 1;
    vxg.startHitData = hit;
    vxg.dragEndPoint = vxg.cursorPoint = vxg.hitPoint = vxg.dragStartPoint = hit.point();
    vx::geo::getHitInfo();
    vxg.dragging = false;
    vxg.mouseDownPass = true;
    vxg.controlToggle = false;
    // The hook can change vxg after getHitInfo has filled in the hit analysis and before the first
    // drawing.
    if (afterHitAnalysis) afterHitAnalysis();
    draw_();
}

void DragDriver::drag(const ArtboardPoint& to, std::uint32_t keys) {
    auto& app = host::Application::instance();
    // The first drag event finds the counter at 0 and undoes nothing; each later one undoes the
    // previous drawing before drawing again.
    if (dragEvents_++ > 0) document().undoInteraction();
    lastKeys_ = keys;
    app.setCursorLocation(to);
    app.setModifierKeys(keys);

    vxg.commandDown = (keys & hdi::core::CommandModifierKey) != 0;
    vxg.optionDown = (keys & hdi::core::OptionModifierKey) != 0;
    vxg.shiftDown = (keys & hdi::core::ShiftModifierKey) != 0;
    const bool control = (keys & hdi::core::ControlModifierKey) != 0;
    // Control flips controlToggle only on the event where it becomes held. Held over three drags
    // it flips once; released and pressed again, it flips back.
    if (control && !vxg.controlDown) vxg.controlToggle = !vxg.controlToggle;
    vxg.controlDown = control;
    vxg.easement = false;
    vxg.flipSide = false;

    vxg.cursorPoint = cursorHitPoint(to);
    vxg.dragEndPoint = vxg.cursorPoint;
    vxg.dragAngle = vxg.dragStartPoint ^ vxg.cursorPoint;
    const double d = vxg.dragAngle.asDegrees();
    const double s = vx::geo::sysConstrainAngle();
    // Shift constrains the drag to 45-degree steps measured from the system constrain angle s, and
    // picks the side from whether d turns clockwise from s.
    if (vxg.shiftDown) {
        vxg.flipSide = vx::geo::isClockwise(d, s);
        vxg.constrainedAngle = Angle(vx::geo::constrainTo(d, s, 45.0, 45.0), Angle::DegreesUnits);
        vxg.workAngle = vxg.constrainedAngle;
    } else if (vxg.refPathPlace != vx::geo::kNoReferencePath) {
        // With a reference path the work angle stays as it is, and only the side is chosen, from d
        // against the work angle constrained in 180-degree steps.
        vxg.flipSide = vx::geo::isClockwise(d, vx::geo::constrainTo(d, vxg.workAngle.asDegrees(), 180.0, 180.0));
    } else {
        vxg.workAngle = vxg.dragAngle;
    }
    // Option reverses whichever side the branches above chose.
    if (vxg.optionDown) vxg.flipSide = !vxg.flipSide;

    vxg.dragging = true;
    vxg.mouseDownPass = false;
    draw_();
}

void DragDriver::mouseUp(const ArtboardPoint& at, std::optional<std::uint32_t> keys) {
    auto& app = host::Application::instance();
    vxg.dragging = false;
    vxg.annoText.clear();
    // This removes the last drawing's art before the final drawing.
    document().undoInteraction();
    app.setCursorLocation(at);
    app.setModifierKeys(keys.value_or(lastKeys_));

    vxg.dragEndPoint = cursorHitPoint(at);
    vxg.cursorPoint = vxg.dragEndPoint;
    vxg.dragging = false;
    vxg.mouseDownPass = false;
    // A measurement leaves no art.
    if (!(draw_ == &vx::geo::drawStraightLine && vxg.commandDown)) draw_();
    // The copy is taken before setDefaults, so tests can still inspect the final drawing state.
    atMouseUp_ = vxg;

    vxg.setDefaults();
    vxg.setKeyDefaults();
    document().endInteraction();
    dragEvents_ = 0;
}

void DragDriver::stroke(const ArtboardPoint& from, std::initializer_list<ArtboardPoint> through, std::uint32_t keys) {
    // The mouse-down carries no keys, the keys argument applies to every drag event, and the
    // mouse-up reuses those of the last drag. With no points, the mouse-up comes at from right
    // after the mouse-down.
    mouseDown(from);
    ArtboardPoint last = from;
    for (const ArtboardPoint& p : through) {
        drag(p, keys);
        last = p;
    }
    mouseUp(last);
}

}  // namespace drag_support
