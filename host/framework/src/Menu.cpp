/*
 * Menu groups and items are kept by id, and each call fetches the host object again from
 * host::ui(). A handle whose group is gone reads as empty, untitled and not partial. Groups and
 * items are made and removed under the plug-in's name, and an item's callback is passed to the
 * host by address.
 */
#include "hdi/core/Menu.h"

#include "host/Ui.h"

namespace hdi::core {

MenuGroup::MenuGroup(BuiltinMenuGroup parent, const std::string& title, bool sorted, bool inlined, bool separatorAbove,
                     bool separatorBelow) {
    host::Ui& ui = host::ui();
    // When the host makes no group, id_ keeps its default and the handle reads as empty.
    if (_t_MenuGroupOpaque* g =
            ui.makeMenuGroup(ui.pluginName(), parent, title, {sorted, inlined, separatorAbove, separatorBelow}, false))
        id_ = g->id;
}

// Empty means the id does not resolve to a host group, either because it never did or because the
// group was removed.
bool MenuGroup::isEmpty() const { return aiMenuGroup() == nullptr; }

bool MenuGroup::isPartial() const {
    const _t_MenuGroupOpaque* g = aiMenuGroup();
    return g && g->partial;
}

std::string MenuGroup::text() const {
    const _t_MenuGroupOpaque* g = aiMenuGroup();
    return g ? g->title : std::string();
}

_t_MenuGroupOpaque* MenuGroup::aiMenuGroup() const { return host::ui().menuGroup(id_); }

_t_AIMenuItemOpaque* MenuGroup::aiMenuItemHandle() const {
    const _t_MenuGroupOpaque* g = aiMenuGroup();
    return g ? g->opener : nullptr;
}

bool MenuGroup::destroy() {
    host::Ui& ui = host::ui();
    return ui.removeMenuGroup(ui.pluginName(), aiMenuGroup());
}

// Builds a handle only for a group the host knows. An unknown pointer gives an empty handle, and
// the opening item is ignored.
MenuGroup __accessCtor(_t_MenuGroupOpaque* group, _t_AIMenuItemOpaque* /*openingItem*/) {
    MenuGroup handle;
    if (const _t_MenuGroupOpaque* g = host::ui().knownMenuGroup(group)) handle.id_ = g->id;
    return handle;
}

MenuItem::MenuItem(BuiltinMenuGroup group, const std::string& text, const Callback& callback) {
    host::Ui& ui = host::ui();
    // A builtin group is first resolved to the host's group object, and the item is made in it.
    if (_t_AIMenuItemOpaque* item = ui.makeMenuItem(ui.pluginName(), ui.builtinMenuGroup(group), text, &callback))
        id_ = item->id;
}

MenuItem::MenuItem(const MenuGroup& group, const std::string& text, const Callback& callback) {
    host::Ui& ui = host::ui();
    if (_t_AIMenuItemOpaque* item = ui.makeMenuItem(ui.pluginName(), group.aiMenuGroup(), text, &callback))
        id_ = item->id;
}

void MenuItem::setChecked(bool checked) {
    if (_t_AIMenuItemOpaque* item = host::ui().menuItem(id_)) item->checked = checked;
}

void MenuItem::destroy() { host::ui().removeMenuItem(host::ui().menuItem(id_)); }

}  // namespace hdi::core
