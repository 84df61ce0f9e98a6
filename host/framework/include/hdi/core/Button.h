// A push button. A dialog's default button answers Return, its cancel button Command-period.
#pragma once

#include "hdi/core/Callback.h"
#include "hdi/core/Widget.h"

namespace hdi::core {

enum StyleType {
    CancelStyleType = 10,   // pressed by Command-period
    DefaultStyleType = 20,  // pressed by Return
    NormalStyleType = 30,
};

class Button : public Widget {
public:
    Button() = default;
    Button(const Point& topLeft, const std::string& title, double width);

    void setClickCallback(const Callback& callback);
    void setStyle(StyleType style);
};

}  // namespace hdi::core
