/*
 * Panels are host windows known by id. Widgets and a flyout are attached by their ids, and
 * visibility is read from the window but set through the host. destroy removes the window.
 */
#include "hdi/core/Panel.h"

#include "host/Ui.h"

namespace hdi::core {

Panel::Panel(const std::string& title, const Size& contentSize, bool resizableHorizontally, bool resizableVertically,
             std::int16_t lightIconID, std::int16_t darkIconID)
    : id_(host::ui().makePanel(title, contentSize, resizableHorizontally, resizableVertically, lightIconID,
                               darkIconID)) {}

void Panel::addWidget(const Widget& widget) { host::ui().addWidget(id_, widget.id_); }

void Panel::setFlyoutMenu(const Flyout& flyout) { host::ui().setFlyout(id_, flyout.id_); }

// A panel whose window is gone reads as hidden.
bool Panel::visible() const {
    const host::UiWindow* w = host::ui().window(id_);
    return w && w->visible;
}

void Panel::setVisible(bool visible) { host::ui().setPanelVisible(id_, visible); }

void Panel::destroy() { host::ui().destroyWindow(id_); }

}  // namespace hdi::core
