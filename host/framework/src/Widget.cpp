/*
 * Widget methods act on the host's record of the widget with id id_. Reads answer empty text or an
 * empty Rect when the host lacks it, and writes are skipped. Enabling, focus and blur are passed
 * to the host by id.
 */
#include "hdi/core/Widget.h"

#include "host/Ui.h"

namespace hdi::core {

std::string Widget::text() const {
    const host::UiWidget* w = host::ui().widget(id_);
    return w ? w->text : std::string();
}

void Widget::setText(const std::string& text) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->text = text;
}

void Widget::setEnabled(bool enabled) { host::ui().setEnabled(id_, enabled); }

void Widget::setHeight(double height) {
    // Only the height changes; the origin and width stay.
    if (host::UiWidget* w = host::ui().widget(id_)) w->frame.size.height = height;
}

Rect Widget::frame() const {
    const host::UiWidget* w = host::ui().widget(id_);
    return w ? w->frame : Rect();
}

void Widget::focus() { host::ui().focus(id_); }

void Widget::blur() { host::ui().blur(id_); }

}  // namespace hdi::core
