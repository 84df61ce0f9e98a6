// Drawing of annotations in view pixels. Effective only inside an annotator's callback, where
// every call draws with the colour and font set last in that callback.
#pragma once

#include <string>

#include "hdi/core/Color.h"
#include "hdi/core/Geometry.h"

namespace hdi::core::annotate {

enum FontType {
    SmallFontType = 5,
};

void setColor(const Color& color);
void setFontType(FontType font);
// Draws the text with its top-left corner at the view point; a text with line breaks is drawn
// line by line. bottomMargin adds the host's extra margin below the text. False outside an
// annotator's callback.
bool text(const std::string& text, const Point& at, bool bottomMargin);

}  // namespace hdi::core::annotate
