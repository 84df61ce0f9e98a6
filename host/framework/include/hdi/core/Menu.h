// The host's menus: groups (a submenu with the item that opens it, or one of the host's own
// groups) and the items in them. Items are kept per group and per plug-in: a group that still
// holds another plug-in's items is not removed.
#pragma once

#include <cstdint>
#include <string>

#include "hdi/core/Callback.h"

// The host's raw handles of a menu group and a menu item.
struct _t_MenuGroupOpaque;
struct _t_AIMenuItemOpaque;

namespace hdi::core {

// The host's own menu groups.
enum BuiltinMenuGroup {
    AboutBuiltinMenuGroup = 10,
    PreferencesBuiltinMenuGroup = 270,
    ToolPalettesBuiltinMenuGroup = 790,
};

class MenuGroup {
public:
    // Refers to no group.
    MenuGroup() = default;
    // A new submenu with that title in the host group, opened by an item of the same title.
    // sorted: its items are listed in text order; inlined: its items stand in the host group
    // itself, with no opening item; the separators are drawn above and below it.
    MenuGroup(BuiltinMenuGroup parent, const std::string& title, bool sorted, bool inlined, bool separatorAbove,
              bool separatorBelow);

    bool isEmpty() const;
    // The host knows the group without the item that opens it.
    bool isPartial() const;
    std::string text() const;
    _t_MenuGroupOpaque* aiMenuGroup() const;
    // The item that opens the group; null for a partial or inlined group.
    _t_AIMenuItemOpaque* aiMenuItemHandle() const;
    // Removes the group, with its opening item and the plug-in's items in it, and every handle to
    // it becomes empty. While another plug-in still has items in it the group stays, this handle
    // keeps referring to it, and the answer is false; true when the group was removed.
    bool destroy();

private:
    std::uint64_t id_ = 0;

    friend MenuGroup __accessCtor(_t_MenuGroupOpaque*, _t_AIMenuItemOpaque*);
    friend class MenuItem;
};

// A handle to a group the host already has (for example another plug-in's), from its raw group
// and the raw item that opens it. Empty when the host has no such group.
MenuGroup __accessCtor(_t_MenuGroupOpaque* group, _t_AIMenuItemOpaque* openingItem);

class MenuItem {
public:
    // Refers to no item.
    MenuItem() = default;
    // A new item at the end of one of the host's groups; the callback runs when the user chooses it.
    MenuItem(BuiltinMenuGroup group, const std::string& text, const Callback& callback);
    // A new item in the group; empty when the group handle is.
    MenuItem(const MenuGroup& group, const std::string& text, const Callback& callback);

    void setChecked(bool checked);
    // Removes the item from its group; every handle to it becomes empty.
    void destroy();

private:
    std::uint64_t id_ = 0;
};

}  // namespace hdi::core
