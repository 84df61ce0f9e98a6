/*
 * A combo box whose entries, alignment and value-changed callback live on the host UI record, and
 * whose current value is the widget's text.
 */
#include "hdi/core/ComboBox.h"

#include "host/Ui.h"

namespace hdi::core {

ComboBox ComboBox::ComboBoxWithValue(const Point& topLeft, double width, const std::vector<ListEntry>& entries,
                                     const std::string& value) {
    // The initial value becomes the widget's text; the entries are copied onto the record
    // afterwards.
    const std::uint64_t id = host::ui().makeWidget(host::WidgetKind::ComboBox, Rect(topLeft, Size(width, 0)), value);
    host::ui().widget(id)->entries = entries;
    return ComboBox(id);
}

void ComboBox::setAlignment(TextAlignment alignment) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->alignment = alignment;
}

void ComboBox::setValueChangedCallback(const Callback& callback) {
    if (host::UiWidget* w = host::ui().widget(id_)) w->onValueChanged.reset(callback.clone());
}

// setText never runs the widget's callbacks, so a value set here fires no value-changed callback.
void ComboBox::setCurrentValue(const std::string& value) { setText(value); }

}  // namespace hdi::core
