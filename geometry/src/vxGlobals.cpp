/*
 * Holds the single shared state object vxg and the groups of resets for its fields. setDefaults
 * clears drag, hit-point, angle and path state but keeps the track settings, which only
 * setAllDefaults restores too.
 */
#include "vxGlobals.h"

vxGlobals vxg;

void vxGlobals::setDraggingDefaults() {
    mouseDownPass = false;
    sliceCount = 1;
}

void vxGlobals::setHitPointDefaults() {
    dragStartPoint = cursorPoint = hitPoint = dragEndPoint = hdi::core::ArtboardPoint();
}

void vxGlobals::setTrackDefaults() {
    planScale = 0.25;
    trackCenters = 2.0;
    turnoutNumber = 6.0;
    panelTurnout = 6.0;
    panelRadius = 24.0;
    curveRadius = 24.0;
    sliceDegrees = 90.0;
    easement = false;
    flipSide = false;
}

void vxGlobals::setAngleDefaults() { hitTangentAngle = dragAngle = workAngle = constrainedAngle = hdi::core::Angle(); }

void vxGlobals::setPathDefaults() {
    // These handles are only cleared here; the art they named stays in the document.
    refPath = newPath = newPath2 = nullptr;
    refPathPlace = 0;
    sliceCount = 1;
}

void vxGlobals::setDefaults() {
    setDraggingDefaults();
    setHitPointDefaults();
    setAngleDefaults();
    setPathDefaults();
}

// Neither setDefaults nor setAllDefaults calls this, so the modifier flags survive both.
void vxGlobals::setKeyDefaults() {
    optionDown = controlDown = shiftDown = controlToggle = false;
    sliceCount = 1;
}

void vxGlobals::setAllDefaults() {
    setDraggingDefaults();
    setHitPointDefaults();
    setTrackDefaults();
    setAngleDefaults();
    setPathDefaults();
}
