// A small stand-in for the tool callbacks: it carries one drag through the drawing function of a
// tool the way the drag road does (mouse-down, drag events with the host's undo before all but
// the first, mouse-up with a last undo and the reset of the drag state), so the drawing
// functions can be tested without the plug-in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "hdi/core/ArtboardPoint.h"
#include "vxGlobals.h"

namespace host {
class Document;
}  // namespace host

namespace drag_support {

using DrawFunction = void (*)();

class DragDriver {
public:
    // Drives the tool on the host's current document.
    explicit DragDriver(DrawFunction draw) : draw_(draw) {}

    // keys are the modifier keys held at the event (ModifierKey bits). The mouse-down callback
    // clears the flags of vxg, but a drawing function that asks the host sees the keys held.
    void mouseDown(const hdi::core::ArtboardPoint& at, std::uint32_t keys = 0);
    void drag(const hdi::core::ArtboardPoint& to, std::uint32_t keys = 0);
    // The drawing call sees the flags of the last drag event; the host reports keys (by
    // default those of the last event) as held.
    void mouseUp(const hdi::core::ArtboardPoint& at, std::optional<std::uint32_t> keys = std::nullopt);

    // A whole interaction: mouse-down, one drag event at each point, mouse-up at the last.
    void stroke(const hdi::core::ArtboardPoint& from, std::initializer_list<hdi::core::ArtboardPoint> through,
                std::uint32_t keys = 0);

    // Runs between the hit analysis and the drawing call of the mouse-down event.
    std::function<void()> afterHitAnalysis;

    // vxg as the last mouse-up drawing call left it, before the drag state was reset.
    const vxGlobals& atMouseUp() const { return atMouseUp_; }

private:
    static host::Document& document();

    DrawFunction draw_;
    int dragEvents_ = 0;
    std::uint32_t lastKeys_ = 0;
    vxGlobals atMouseUp_;
};

}  // namespace drag_support
