// The plug-in's tools in the host's tool palette, the state of the tool event being handled, and
// the modifier keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/Callback.h"
#include "hdi/core/HitData.h"
#include "hdi/core/Types.h"

namespace hdi::core {

// A handle to a host tool. Copies share the tool; an empty handle (or one whose tool was
// destroyed) has the number -2, answers null or false and ignores changes.
class Tool {
public:
    enum Options : std::uint32_t {
        TrackCursorToolOption = 1,      // the tool receives track (mouse moved, no button) events
        ChangeDiameterToolOption = 32,  // the tool receives the increase / decrease diameter commands
        DefaultToolOptions = TrackCursorToolOption | ChangeDiameterToolOption,
    };

    Tool() = default;
    // A new host tool. groupTool names the tool whose group to join and toolsetTool the tool whose
    // toolset to join; -2 (or a number that names no tool) makes a new group or toolset.
    Tool(std::int16_t groupTool, std::int16_t toolsetTool, const std::string& title, const std::string& tip,
         std::int16_t lightIconID, std::int16_t darkIconID, Options options);
    // A new host tool in the group of groupTool and the toolset of toolsetTool (a new toolset in
    // that group when toolsetTool is null).
    Tool(const Tool& groupTool, const Tool* toolsetTool, const std::string& title, const std::string& tip,
         std::int16_t lightIconID, std::int16_t darkIconID, Options options);

    Tool(const Tool&) = default;
    Tool& operator=(const Tool&) = default;

    // The host tool number; -2 for an empty tool.
    std::int16_t number() const;
    // The host tool's options become exactly these bits.
    void setOptions(Options options);

    // Each runs on that host event while this tool is current (selection: when the user selects
    // it). A clone of the binding is kept.
    void setIncreaseDiameterCallback(const Callback& callback);
    void setDecreaseDiameterCallback(const Callback& callback);
    void setTrackCallback(const Callback& callback);
    void setDragCallback(const Callback& callback);
    void setMouseDownCallback(const Callback& callback);
    void setMouseUpCallback(const Callback& callback);
    void setSelectionCallback(const Callback& callback);

    // Frees the host tool; every handle sharing it becomes empty.
    void destroy();

    // A new hit test (owned by the caller; tolerance in view pixels) at the index-th mouse-down
    // location recorded since the last resetCursorLocs; null when there is none. The host records
    // a mouse-down location only while the current layer is neither locked nor hidden.
    std::unique_ptr<HitData> mouseDownHitData(std::uint32_t index, HitRequest request, double tolerance) const;
    // A new hit test at the cursor location of the last tool event; never null for a tool.
    std::unique_ptr<HitData> cursorHitData(HitRequest request, double tolerance) const;

    // The modifier keys of the last tool event.
    bool shiftKeyDown() const;
    bool commandKeyDown() const;
    bool optionKeyDown() const;
    bool controlKeyDown() const;

    // Empties the recorded mouse-down and mouse-up locations.
    void resetCursorLocs();
    // The cursor location of the last tool event, snapped to art when the host snaps.
    ArtboardPoint cursorLoc() const;

private:
    friend class Plugin;
    explicit Tool(std::int16_t number) : number_(number) {}

    std::int16_t number_ = -2;
};

inline Tool::Options operator|(Tool::Options a, Tool::Options b) {
    return static_cast<Tool::Options>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

// The modifier keys down now, as a set of ModifierKey bits.
ModifierKey modifierKeysPressed();

}  // namespace hdi::core
