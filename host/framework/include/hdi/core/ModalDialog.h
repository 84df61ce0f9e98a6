// A modal dialog: while shown, the user works in it alone until a widget callback dismisses it.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Geometry.h"
#include "hdi/core/Widget.h"

namespace hdi::core {

class ModalDialog {
public:
    // Refers to no dialog.
    ModalDialog() = default;
    // A new dialog, not shown, with the content size in pixels.
    ModalDialog(const std::string& title, const Size& contentSize);

    void addWidget(const Widget& widget);
    // Centres the dialog and runs it modally; returns once a widget callback called dismiss.
    void show();
    void dismiss();
    // Removes the dialog and its widgets from the host; every handle to them becomes empty.
    void destroy();

private:
    std::uint64_t id_ = 0;
};

}  // namespace hdi::core
