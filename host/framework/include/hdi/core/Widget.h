// The common face of every widget in a panel or a modal dialog: text, enabling, frame, keyboard
// focus. A widget handle shares its host widget with every copy; an empty handle answers an empty
// text, an empty frame or nothing, and ignores changes.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Geometry.h"

namespace hdi::core {

// How a field lays out its text.
enum TextAlignment {
    LeftAlignment = 10,
    CenterAlignment = 20,
    RightAlignment = 30,
};

class Widget {
public:
    // The image resources of a picture: one for the light interface, one for the dark one and one
    // for the disabled state.
    struct ImageIDs {
        ImageIDs(std::int16_t lightID, std::int16_t darkID, std::int16_t disabledID)
            : light(lightID), dark(darkID), disabled(disabledID) {}
        std::int16_t light = 0;
        std::int16_t dark = 0;
        std::int16_t disabled = 0;
    };

    // Refers to no widget.
    Widget() = default;

    std::string text() const;
    // The program's text never runs the widget's callbacks.
    void setText(const std::string& text);
    void setEnabled(bool enabled);
    void setHeight(double height);
    // Position and size in the content of the panel or dialog, in pixels.
    Rect frame() const;
    // The widget's window becomes the key window and the widget the keyboard focus.
    void focus();
    // When the widget has the keyboard focus, it goes to the widget's panel or dialog itself.
    void blur();

protected:
    explicit Widget(std::uint64_t id) : id_(id) {}

    std::uint64_t id_ = 0;

    friend class Panel;
    friend class ModalDialog;
};

}  // namespace hdi::core
