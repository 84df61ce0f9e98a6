#include "hdi/core/Button.h"

#include "host/Ui.h"

namespace hdi::core {

// A button widget made in the host UI with zero height. Its click callback and style are stored on
// the host record, and the setters do nothing when the id resolves to no widget.
Button::Button(const Point& topLeft, const std::string& title, double width)
    : Widget(host::ui().makeWidget(host::WidgetKind::Button, Rect(topLeft, Size(width, 0)), title)) {}

void Button::setClickCallback(const Callback& callback) {
    // The widget keeps a clone of the callback, not the caller's object.
    if (host::UiWidget* w = host::ui().widget(id_)) w->onClick.reset(callback.clone());
}

void Button::setStyle(StyleType style) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->style = style;
}

}  // namespace hdi::core
