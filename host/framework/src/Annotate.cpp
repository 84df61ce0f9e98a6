/*
 * Thin forwarders that set the annotation colour and font and draw annotation text through the
 * host's plugin registry.
 */
#include "hdi/core/Annotate.h"

#include "host/Plugins.h"

namespace hdi::core::annotate {

void setColor(const Color& color) { host::plugins().setAnnotationColor(color); }

void setFontType(FontType font) { host::plugins().setAnnotationFont(font); }

bool text(const std::string& text, const Point& at, bool bottomMargin) {
    return host::plugins().annotateText(text, at, bottomMargin);
}

}  // namespace hdi::core::annotate
