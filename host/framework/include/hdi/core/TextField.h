// An editable one-line text field. The user's keystrokes run the value-changing callback, one by
// one; the end of the user's edit runs the value-changed callback. Text set by the program runs
// neither.
#pragma once

#include "hdi/core/Callback.h"
#include "hdi/core/Widget.h"

namespace hdi::core {

class TextField : public Widget {
public:
    TextField() = default;
    TextField(const Point& topLeft, const std::string& text, double width);

    void setAlignment(TextAlignment alignment);
    void setValueChangedCallback(const Callback& callback);
    void setValueChangingCallback(const Callback& callback);
    // The character of the user's last keystroke in the field as UTF-8: function keys are
    // characters of the private-use range (the arrows U+F700 to U+F703, forward delete U+F728),
    // the backspace key is 0x7F. Empty before the first keystroke.
    std::string lastCharTyped() const;
};

}  // namespace hdi::core
