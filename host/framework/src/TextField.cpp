/*
 * A text field widget whose methods look up the host's record of the widget by id_ on each call.
 * Setters do nothing when the host no longer holds the widget, and lastCharTyped then answers an
 * empty string.
 */
#include "hdi/core/TextField.h"

#include "host/Ui.h"

namespace hdi::core {

// The host makes the widget from the given width and a height of zero.
TextField::TextField(const Point& topLeft, const std::string& text, double width)
    : Widget(host::ui().makeWidget(host::WidgetKind::TextField, Rect(topLeft, Size(width, 0)), text)) {}

void TextField::setAlignment(TextAlignment alignment) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->alignment = alignment;
}

void TextField::setValueChangedCallback(const Callback& callback) {
    // Stores the callback's clone, replacing any stored before.
    if (host::UiWidget* w = host::ui().widget(id_)) w->onValueChanged.reset(callback.clone());
}

void TextField::setValueChangingCallback(const Callback& callback) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->onValueChanging.reset(callback.clone());
}

std::string TextField::lastCharTyped() const {
    const host::UiWidget* w = host::ui().widget(id_);
    return w ? w->lastCharTyped : std::string();
}

}  // namespace hdi::core
