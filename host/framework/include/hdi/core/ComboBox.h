// An editable combo box: a text field with a pop-up list of entries. Choosing an entry puts its
// text into the field and runs the value-changed callback, as the end of the user's edit does.
#pragma once

#include <string>
#include <vector>

#include "hdi/core/Callback.h"
#include "hdi/core/Widget.h"

namespace hdi::core {

// One entry of a pop-up list or a flyout menu.
class ListEntry {
public:
    ListEntry(const std::string& id, const std::string& text, void* userData, bool enabled)
        : id_(id), text_(text), userData_(userData), enabled_(enabled) {}

    const std::string& id() const { return id_; }
    const std::string& text() const { return text_; }
    void* userData() const { return userData_; }
    bool enabled() const { return enabled_; }

private:
    std::string id_;
    std::string text_;
    void* userData_ = nullptr;
    bool enabled_ = true;
};

class ComboBox : public Widget {
public:
    ComboBox() = default;

    // A combo box with its own copy of the entries and the text in its field, whether or not it
    // matches an entry.
    static ComboBox ComboBoxWithValue(const Point& topLeft, double width, const std::vector<ListEntry>& entries,
                                      const std::string& value);

    void setAlignment(TextAlignment alignment);
    void setValueChangedCallback(const Callback& callback);
    // Set by the program: runs no callback.
    void setCurrentValue(const std::string& value);

private:
    explicit ComboBox(std::uint64_t id) : Widget(id) {}
};

}  // namespace hdi::core
