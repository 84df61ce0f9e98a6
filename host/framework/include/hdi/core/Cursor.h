// A mouse cursor: one of the plug-in's own images with its hot spot, or one of the host's
// built-in cursors.
#pragma once

#include <cstdint>

#include "hdi/core/Geometry.h"

namespace hdi::core {

class Cursor {
public:
    enum AdobeCursor {
        HostCursor4055 = 20,
    };

    // No cursor; enable does nothing.
    Cursor() = default;
    // The plug-in's image resource with that id; the hot spot in pixels from its top-left corner.
    Cursor(std::int16_t imageId, const Point& hotSpot);
    explicit Cursor(AdobeCursor builtin);

    // Makes this the current cursor.
    void enable() const;

private:
    enum Kind { NoKind, ImageKind, BuiltinKind };
    Kind kind_ = NoKind;
    std::int16_t id_ = 0;
    Point hotSpot_;
};

}  // namespace hdi::core
