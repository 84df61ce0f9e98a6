// Operations of Illustrator.h; the document and preference accessors live beside the document API.
#include "hdi/core/Illustrator.h"

#include "hdi/core/Menu.h"
#include "host/Ui.h"

namespace hdi::core {

// --- Menus

std::uint32_t Illustrator::menuGroupCount() const {
    return static_cast<std::uint32_t>(host::ui().menuGroups().size());
}

std::unique_ptr<MenuGroup> Illustrator::menuGroupAtIndex(std::uint32_t index) const {
    const auto groups = host::ui().menuGroups();
    if (index >= groups.size()) return nullptr;
    return std::make_unique<MenuGroup>(__accessCtor(const_cast<_t_MenuGroupOpaque*>(groups[index]),
                                                    groups[index]->opener));
}

}  // namespace hdi::core
