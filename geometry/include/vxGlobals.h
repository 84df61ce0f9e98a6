// The one record the track tools share: the user's settings and the state of the drag under way.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Angle.h"
#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/HitData.h"

class vxBaseGlobals {
public:
    vxBaseGlobals() = default;
    vxBaseGlobals(const vxBaseGlobals&) = default;
    vxBaseGlobals& operator=(const vxBaseGlobals&) = default;
    virtual ~vxBaseGlobals() = default;

    // Ask the framework to cache the host's fonts at start-up; nothing sets it.
    bool useFontCache = false;
};

class vxGlobals : public vxBaseGlobals {
public:
    vxGlobals() = default;
    vxGlobals(const vxGlobals&) = default;
    vxGlobals& operator=(const vxGlobals&) = default;
    ~vxGlobals() override = default;

    // Each setter returns a fixed group of fields to their defaults.
    void setDraggingDefaults();
    void setHitPointDefaults();
    void setTrackDefaults();
    void setAngleDefaults();
    void setPathDefaults();
    void setDefaults();
    void setKeyDefaults();
    void setAllDefaults();

    hdi::core::ArtboardPoint dragStartPoint;  // where the piece is placed
    hdi::core::ArtboardPoint cursorPoint;     // the current drag point
    hdi::core::ArtboardPoint hitPoint;        // the mouse-down hit point, for the end tests
    hdi::core::ArtboardPoint dragEndPoint;    // end of the measuring line
    hdi::core::HitData startHitData;          // the mouse-down hit test
    bool mouseDownPass = false;
    bool dragging = false;

    double planScale = 0.25;    // drawing inches per layout foot
    double trackCenters = 2.0;  // layout inches between track centres
    double turnoutNumber = 6.0;
    double panelTurnout = 6.0;
    double panelRadius = 24.0;
    double curveRadius = 24.0;   // layout inches
    double sliceDegrees = 90.0;  // degrees of arc per curve piece
    bool easement = false;
    std::int16_t sliceCount = 1;
    bool flipSide = false;

    bool commandDown = false;
    bool optionDown = false;
    bool controlDown = false;
    bool shiftDown = false;
    bool controlToggle = false;

    hdi::core::Angle hitTangentAngle;
    hdi::core::Angle dragAngle;
    hdi::core::Angle workAngle;
    hdi::core::Angle constrainedAngle;
    // Handed to the joiner's handle alignment by its test operation only; nothing sets it.
    double alignTolerance = 1.0;

    ArtObject* refPath = nullptr;   // the path the drag began on
    ArtObject* newPath = nullptr;   // the last piece drawn
    ArtObject* newPath2 = nullptr;  // the diverging route of the last turnout
    // Where on refPath the drag began: 0 nothing, 1 single-point path, 2 first end,
    // 3 elsewhere or closed path, 4 last end (named in vx/geo/HitInfo.h).
    std::int16_t refPathPlace = 0;

    std::string annoText;
    bool showAnnotations = true;
    bool tooManyPoints = false;
};

extern vxGlobals vxg;
