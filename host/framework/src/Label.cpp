/*
 * Labels are host widgets of kind Label. The text constructor gives a frame of the given width and
 * zero height, and the image constructor stores its images right after making the widget. The
 * setters change the stored widget only while it still exists.
 */
#include "hdi/core/Label.h"

#include "host/Ui.h"

namespace hdi::core {

Label::Label(const Point& topLeft, const std::string& text, double width)
    : Widget(host::ui().makeWidget(host::WidgetKind::Label, Rect(topLeft, Size(width, 0)), text)) {}

Label::Label(const Rect& frame, const Widget::ImageIDs& images)
    : Widget(host::ui().makeWidget(host::WidgetKind::Label, frame, "")) {
    host::ui().widget(id_)->image = images;
}

void Label::setBold(bool bold) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->bold = bold;
}

void Label::setClickCallback(const Callback& callback) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->onClick.reset(callback.clone());
}

}  // namespace hdi::core
