// What the host draws over a document view for its plug-ins: annotation texts in view pixels, as
// the last annotation message drew them, and the current mouse cursor.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Color.h"
#include "hdi/core/Geometry.h"

namespace host {

struct AnnotationText {
    std::string text;     // drawn line by line
    hdi::core::Point at;  // its top-left corner, in view pixels
    hdi::core::Color color;
    int font = 0;  // an hdi::core::annotate::FontType; 0 is the host's default font
    bool bottomMargin = false;
    std::string annotator;  // the name of the annotator that drew it
};

struct CursorRecord {
    enum Kind { None, Image, Builtin };
    Kind kind = None;
    std::int16_t id = 0;  // the plug-in's image id, or the host's built-in cursor
    hdi::core::Point hotSpot;
    bool operator==(const CursorRecord&) const = default;
};

}  // namespace host
