// A line of static text, or a picture, that the user can click.
#pragma once

#include "hdi/core/Callback.h"
#include "hdi/core/Widget.h"

namespace hdi::core {

class Label : public Widget {
public:
    Label() = default;
    // A text label of the framework's usual height.
    Label(const Point& topLeft, const std::string& text, double width);
    // A picture filling the rectangle.
    Label(const Rect& frame, const Widget::ImageIDs& images);

    void setBold(bool bold);
    void setClickCallback(const Callback& callback);
};

}  // namespace hdi::core
