/*
 * A cursor is either an image resource with a hot spot or a built-in cursor, and enable hands it
 * to the host.
 */
#include "hdi/core/Cursor.h"

#include "host/Plugins.h"

namespace hdi::core {

Cursor::Cursor(std::int16_t imageId, const Point& hotSpot) : kind_(ImageKind), id_(imageId), hotSpot_(hotSpot) {}

// A built-in cursor keeps its enum value as the id and leaves the hot spot at its default.
Cursor::Cursor(AdobeCursor builtin) : kind_(BuiltinKind), id_(static_cast<std::int16_t>(builtin)) {}

void Cursor::enable() const {
    // A cursor of NoKind changes nothing.
    if (kind_ == NoKind) return;
    host::plugins().setCursor(
        {kind_ == ImageKind ? host::CursorRecord::Image : host::CursorRecord::Builtin, id_, hotSpot_});
}

}  // namespace hdi::core
