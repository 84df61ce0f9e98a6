/*
 * A checkbox widget whose click callback and on or off state live on the host UI record. Setters
 * ignore an id that resolves to no widget, and state() then answers OffState.
 */
#include "hdi/core/Checkbox.h"

#include "host/Ui.h"

namespace hdi::core {

Checkbox::Checkbox(const Point& topLeft, const std::string& title, double width, State state)
    : Widget(host::ui().makeWidget(host::WidgetKind::Checkbox, Rect(topLeft, Size(width, 0)), title)) {
    // The initial state is stored on the record just made.
    host::ui().widget(id_)->state = state;
}

void Checkbox::setClickCallback(const Callback& callback) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->onClick.reset(callback.clone());
}

void Checkbox::setState(State state) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->state = state;
}

Checkbox::State Checkbox::state() const {
    const host::UiWidget* w = host::ui().widget(id_);
    return w ? w->state : OffState;
}

}  // namespace hdi::core
