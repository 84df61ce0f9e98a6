// The tool callbacks: choosing a tool, the cursor, the drag road from mouse-down to mouse-up with
// its direction and side, the keys that adjust a piece while the mouse is held, the host's diameter
// commands, and the annotation beside the cursor.
#include <memory>

#include "hdi/core/Angle.h"
#include "hdi/core/Annotate.h"
#include "hdi/core/Color.h"
#include "hdi/core/Document.h"
#include "hdi/core/HitData.h"
#include "hdi/core/Illustrator.h"
#include "panel/Plugin.h"
#include "vx/NumberText.h"
#include "vx/SettingLimits.h"
#include "vx/geo/Angles.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vxGlobals.h"

namespace panel {

namespace {

using Bound = hdi::core::__Callback<Plugin>;
using hdi::core::Angle;
using hdi::core::HitData;

// The hit tests of the drag road, tolerances in view pixels: what lies under the cursor and where
// a piece starts (anchors and segments, 6), and the gate and drag point (all but guides, 2).
constexpr double kPieceTolerance = 6.0;
constexpr double kDragTolerance = 2.0;

// Steps of the keys and the diameter commands.
constexpr double kTurnoutStep = 0.5;
constexpr double kRadiusStep = 1.0;
// The curve's radius is made smaller only from above this many layout inches.
constexpr double kSmallestShrinkingRadius = 2.0;
constexpr double kFullCircleDegrees = 360.0;

// The offset of the annotation from the cursor, right and below, in view pixels.
constexpr double kAnnotationOffset = 5.0;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tool in use

void Plugin::__toolSelectedCB() {
    selectedTool = *plugin->currentTool();
    selectedToolNumber = selectedTool.number();
}

void Plugin::__toolMouseMoveCB() { AdjustCursor(); }

void Plugin::AdjustCursor() {
    const std::unique_ptr<HitData> hit =
        plugin->currentTool()->cursorHitData(hdi::core::SegPointOrSegmentHitRequest, kPieceTolerance);
    if (!hit) return;
    int column = 0;
    switch (hit->hitType()) {
        case hdi::core::NoHitType: column = 0; break;
        case hdi::core::SegmentHitType: column = 1; break;
        case hdi::core::SegPointHitType: column = 2; break;
        default: return;
    }
    const hdi::core::Cursor* rows[][3] = {
        {&turnoutCursor, &turnoutSegmentCursor, &turnoutAnchorCursor},
        {&crossoverCursor, &crossoverSegmentCursor, &crossoverAnchorCursor},
        {&curveCursor, &curveSegmentCursor, &curveAnchorCursor},
        {&stubCursor, &stubSegmentCursor, &stubAnchorCursor},
        {&lineCursor, &lineSegmentCursor, &lineAnchorCursor},
    };
    const int row = selectedToolNumber == turnoutToolNumber     ? 0
                    : selectedToolNumber == crossoverToolNumber ? 1
                    : selectedToolNumber == curveToolNumber     ? 2
                    : selectedToolNumber == stubToolNumber      ? 3
                                                                : 4;
    rows[row][column]->enable();
}

void Plugin::goTPTool() {
    if (selectedToolNumber == turnoutToolNumber) vx::geo::drawTurnout();
    else if (selectedToolNumber == curveToolNumber) vx::geo::drawCurve();
    else if (selectedToolNumber == crossoverToolNumber) vx::geo::drawCrossover();
    else if (selectedToolNumber == lineToolNumber) vx::geo::drawStraightLine();
    else if (selectedToolNumber == stubToolNumber) vx::geo::drawStub();
}

// ---------------------------------------------------------------------------------------------
// The drag road

void Plugin::__toolMouseDownCB() {
    // Nothing is recorded while the current layer is locked or hidden: the interaction draws nothing.
    const std::unique_ptr<HitData> hit =
        plugin->currentTool()->mouseDownHitData(0, hdi::core::SegPointOrSegmentHitRequest, kPieceTolerance);
    if (!hit) return;
    dragCursor.enable();
    if (vxg.showAnnotations) annotator.activate();
    vxg.shiftDown = false;
    vxg.commandDown = false;
    vxg.optionDown = false;
    vxg.controlDown = false;
    vxg.sliceCount = 1;
    vxg.startHitData = *hit;
    vxg.dragEndPoint = vxg.cursorPoint = vxg.hitPoint = vxg.dragStartPoint = hit->point();
    vx::geo::getHitInfo();
    __pnlAddKeypressMonitors();
    vxg.dragging = false;
    vxg.mouseDownPass = true;
    vxg.controlToggle = false;
    goTPTool();
}

void Plugin::__toolDragCB() {
    const std::unique_ptr<HitData> gate =
        selectedTool.mouseDownHitData(0, hdi::core::AllButGuidesHitRequest, kDragTolerance);
    if (!gate) return;
    hdi::core::Tool* tool = plugin->currentTool();
    const std::unique_ptr<HitData> cursor = tool->cursorHitData(hdi::core::AllButGuidesHitRequest, kDragTolerance);
    vxg.commandDown = tool->commandKeyDown();
    vxg.optionDown = tool->optionKeyDown();
    vxg.shiftDown = tool->shiftKeyDown();
    // The toggle flips once for each press of the control key that a drag event sees.
    const bool control = tool->controlKeyDown();
    if (control && !vxg.controlDown) vxg.controlToggle = !vxg.controlToggle;
    vxg.controlDown = control;
    vxg.easement = false;
    vxg.flipSide = false;
    vxg.cursorPoint = cursor ? cursor->point() : tool->cursorLoc();
    vxg.dragEndPoint = vxg.cursorPoint;

    vxg.dragAngle = vxg.dragStartPoint ^ vxg.cursorPoint;
    const double d = vxg.dragAngle.asDegrees();
    const double s = vx::geo::sysConstrainAngle();
    if (vxg.shiftDown) {
        vxg.flipSide = vx::geo::isClockwise(d, s);
        vxg.constrainedAngle.setValueInUnits(vx::geo::constrainTo(d, s, 45.0, 45.0), Angle::DegreesUnits);
        vxg.workAngle = vxg.constrainedAngle;
    } else if (vxg.refPathPlace != vx::geo::kNoReferencePath) {
        // The side follows the sense of the path nearer the drag; the direction stays the path's.
        const double k = vx::geo::constrainTo(d, vxg.workAngle.asDegrees(), 180.0, 180.0);
        vxg.flipSide = vx::geo::isClockwise(d, k);
    } else {
        vxg.workAngle = vxg.dragAngle;
    }
    if (vxg.optionDown) vxg.flipSide = !vxg.flipSide;

    vxg.dragging = true;
    vxg.mouseDownPass = false;
    goTPTool();
}

void Plugin::__toolMouseUpCB() {
    vxg.dragging = false;
    __pnlRemoveKeypressMonitors();
    annotator.deactivate();
    vxg.annoText.clear();

    const std::unique_ptr<HitData> gate =
        selectedTool.mouseDownHitData(0, hdi::core::AllButGuidesHitRequest, kDragTolerance);
    if (!gate) return;
    hdi::core::Tool* tool = plugin->currentTool();
    const std::unique_ptr<HitData> cursor = tool->cursorHitData(hdi::core::AllButGuidesHitRequest, kDragTolerance);
    vxg.dragEndPoint = cursor ? cursor->point() : tool->cursorLoc();
    vxg.cursorPoint = vxg.dragEndPoint;
    vxg.dragging = false;
    vxg.mouseDownPass = false;
    // A measurement leaves no art.
    if (!(selectedToolNumber == lineToolNumber && vxg.commandDown)) goTPTool();
    vxg.setDefaults();
    vxg.setKeyDefaults();
    selectedTool.resetCursorLocs();
    AdjustCursor();
    updatePanel();
}

// ---------------------------------------------------------------------------------------------
// The keys held down during a drag

void Plugin::__pnlAddKeypressMonitors() {
    hdi::core::Dispatcher* d = plugin->dispatcher();
    key4MonitorId = d->addKeypressMonitor(hdi::core::Digit4VirtualKey, Bound(this, &Plugin::__key4downCB));
    key5MonitorId = d->addKeypressMonitor(hdi::core::Digit5VirtualKey, Bound(this, &Plugin::__key5downCB));
    key6MonitorId = d->addKeypressMonitor(hdi::core::Digit6VirtualKey, Bound(this, &Plugin::__key6downCB));
    key8MonitorId = d->addKeypressMonitor(hdi::core::Digit8VirtualKey, Bound(this, &Plugin::__key8downCB));
    leftKeyMonitorId = d->addKeypressMonitor(hdi::core::LeftArrowVirtualKey, Bound(this, &Plugin::__keyLeftCB));
    rightKeyMonitorId = d->addKeypressMonitor(hdi::core::RightArrowVirtualKey, Bound(this, &Plugin::__keyRightCB));
    upKeyMonitorId = d->addKeypressMonitor(hdi::core::UpArrowVirtualKey, Bound(this, &Plugin::__keyUpCB));
    downKeyMonitorId = d->addKeypressMonitor(hdi::core::DownArrowVirtualKey, Bound(this, &Plugin::__keyDownCB));
}

void Plugin::__pnlRemoveKeypressMonitors() {
    hdi::core::Dispatcher* d = plugin->dispatcher();
    // Cleared once removed, so a later mouse-up never names a monitor of an earlier interaction.
    for (std::uint32_t* id : {&key4MonitorId, &key5MonitorId, &key6MonitorId, &key8MonitorId, &leftKeyMonitorId,
                              &rightKeyMonitorId, &upKeyMonitorId, &downKeyMonitorId}) {
        if (*id != 0) d->removeKeypressMonitor(*id);
        *id = 0;
    }
}

namespace {
// A step never takes a setting where the panel would refuse it; true when it was taken.
bool step(double& setting, double by, bool (*accepted)(double)) {
    if (!accepted(setting + by)) return false;
    setting += by;
    return true;
}

bool turnoutInUse(const Plugin& p) {
    return p.selectedToolNumber == p.turnoutToolNumber || p.selectedToolNumber == p.crossoverToolNumber;
}
}  // namespace

void Plugin::__key4downCB() {
    if (turnoutInUse(*this)) vxg.turnoutNumber = 4;
    updatePanel();
}

void Plugin::__key5downCB() {
    if (turnoutInUse(*this)) vxg.turnoutNumber = 5;
    updatePanel();
}

void Plugin::__key6downCB() {
    if (turnoutInUse(*this)) vxg.turnoutNumber = 6;
    updatePanel();
}

void Plugin::__key8downCB() {
    if (turnoutInUse(*this)) vxg.turnoutNumber = 8;
    updatePanel();
}

void Plugin::__keyLeftCB() {
    if (vxg.sliceCount >= 2) --vxg.sliceCount;
}

void Plugin::__keyRightCB() {
    if ((vxg.sliceCount + 1) * vxg.sliceDegrees <= kFullCircleDegrees) ++vxg.sliceCount;
}

void Plugin::__keyUpCB() {
    if (turnoutInUse(*this)) step(vxg.turnoutNumber, kTurnoutStep, vx::accepts::turnout);
    else if (selectedToolNumber == curveToolNumber) step(vxg.curveRadius, vxg.trackCenters, vx::accepts::radius);
    updatePanel();
}

void Plugin::__keyDownCB() {
    if (turnoutInUse(*this)) step(vxg.turnoutNumber, -kTurnoutStep, vx::accepts::turnout);
    else if (selectedToolNumber == curveToolNumber && vxg.curveRadius > kSmallestShrinkingRadius)
        step(vxg.curveRadius, -vxg.trackCenters, vx::accepts::radius);
    updatePanel();
}

// ---------------------------------------------------------------------------------------------
// The host's diameter commands: only the one field they change is rewritten.

void Plugin::__increaseDiamCB() {
    if (turnoutInUse(*this)) {
        if (step(vxg.turnoutNumber, kTurnoutStep, vx::accepts::turnout))
            turnoutCombo.setCurrentValue(vx::formatAsFraction(vxg.turnoutNumber));
    } else if (selectedToolNumber == curveToolNumber) {
        if (step(vxg.curveRadius, kRadiusStep, vx::accepts::radius))
            radiusCombo.setCurrentValue(vx::formatAsFraction(vxg.curveRadius));
    }
}

void Plugin::__decreaseDiamCB() {
    if (turnoutInUse(*this)) {
        if (step(vxg.turnoutNumber, -kTurnoutStep, vx::accepts::turnout))
            turnoutCombo.setCurrentValue(vx::formatAsFraction(vxg.turnoutNumber));
    } else if (selectedToolNumber == curveToolNumber && vxg.curveRadius > kSmallestShrinkingRadius) {
        if (step(vxg.curveRadius, -kRadiusStep, vx::accepts::radius))
            radiusCombo.setCurrentValue(vx::formatAsFraction(vxg.curveRadius));
    }
}

// ---------------------------------------------------------------------------------------------
// The annotation beside the cursor

void Plugin::__annoDrawCB() {
    hdi::core::CurrentDocument* doc = hdi::core::Illustrator::instance()->currentDocument();
    if (!doc) return;
    selectedTool = *plugin->currentTool();
    const hdi::core::ArtboardPoint at = selectedTool.cursorLoc();
    hdi::core::Point inView;
    if (const std::unique_ptr<hdi::core::DocumentView> view = doc->currentView())
        inView = view->artworkPointToViewPoint(at);
    hdi::core::annotate::setColor(hdi::core::Color::red);
    hdi::core::annotate::setFontType(hdi::core::annotate::SmallFontType);
    hdi::core::annotate::text(vxg.annoText, inView.offset(kAnnotationOffset, kAnnotationOffset), false);
}

void Plugin::__toolDrawInputCB() {}

}  // namespace panel
