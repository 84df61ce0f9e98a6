// A host panel (a floating palette) holding widgets and, optionally, a flyout menu.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Flyout.h"
#include "hdi/core/Geometry.h"
#include "hdi/core/Widget.h"

namespace hdi::core {

class Panel {
public:
    // The host's usual panel width, in pixels.
    static constexpr double typicalWidth = 240.0;

    // Refers to no panel.
    Panel() = default;
    // A new hidden panel; its title is also its identifier in the host.
    Panel(const std::string& title, const Size& contentSize, bool resizableHorizontally, bool resizableVertically,
          std::int16_t lightIconID, std::int16_t darkIconID);

    // Shows the widget in the panel at the widget's own position.
    void addWidget(const Widget& widget);
    void setFlyoutMenu(const Flyout& flyout);
    bool visible() const;
    void setVisible(bool visible);
    // Removes the panel and its widgets from the host; every handle to them becomes empty.
    void destroy();

private:
    std::uint64_t id_ = 0;
};

}  // namespace hdi::core
