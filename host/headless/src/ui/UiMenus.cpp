// The host's menus: its own groups, the submenus and items of its plug-ins (the loaded one and
// its siblings), the user's menu choices and the menu-update round.
#include <algorithm>

#include "hdi/core/Menu.h"
#include "host/Quote.h"
#include "host/Ui.h"

namespace host {

namespace {
// The owner name stamped on the host's own groups. removeMenuGroup compares owners as plain
// strings, so a plug-in using this same name would pass as the host.
constexpr const char* kHostOwner = "host";
}  // namespace

// Creates the three host-owned builtin groups, each with a fresh id and a BuiltinMenuGroup tag.
// builtinMenuGroup searches by that tag, so this has to run before any makeMenuGroup that names
// one of them as its parent.
void Ui::makeBuiltinMenuGroups() {
    const std::pair<hdi::core::BuiltinMenuGroup, const char*> builtins[] = {
        {hdi::core::AboutBuiltinMenuGroup, "About"},
        {hdi::core::PreferencesBuiltinMenuGroup, "Preferences"},
        {hdi::core::ToolPalettesBuiltinMenuGroup, "Tool Palettes"},
    };
    for (const auto& [which, title] : builtins) {
        auto g = std::make_unique<_t_MenuGroupOpaque>();
        g->id = nextId();
        g->title = title;
        g->owner = kHostOwner;
        g->builtin = which;
        menuGroups_.push_back(std::move(g));
    }
}

// flags are read in the order sorted, inlined, separatorAbove, separatorBelow. A group that is
// neither partial nor inlined also gets an opener item in its parent, and that item's opens points
// back to the group. If parentBuiltin names no live builtin group, nothing is made and nullptr is
// returned.
_t_MenuGroupOpaque* Ui::makeMenuGroup(const std::string& owner, int parentBuiltin, const std::string& title,
                                      const std::array<bool, 4>& flags, bool partial) {
    _t_MenuGroupOpaque* parent = builtinMenuGroup(parentBuiltin);
    if (!parent) return nullptr;
    auto g = std::make_unique<_t_MenuGroupOpaque>();
    g->id = nextId();
    g->title = title;
    g->owner = owner;
    g->partial = partial;
    g->sorted = flags[0];
    g->inlined = flags[1];
    g->separatorAbove = flags[2];
    g->separatorBelow = flags[3];
    // The raw pointer is taken before the move. menuGroups_ keeps owning the group, and erasing it
    // in this file only marks it dead, so the pointer stays valid.
    _t_MenuGroupOpaque* made = g.get();
    menuGroups_.push_back(std::move(g));
    if (!partial && !made->inlined) {
        made->opener = makeMenuItem(owner, parent, title, nullptr);
        made->opener->opens = made;
    }
    return made;
}

_t_AIMenuItemOpaque* Ui::makeMenuItem(const std::string& owner, _t_MenuGroupOpaque* group, const std::string& text,
                                      const hdi::core::Callback* callback) {
    // Items can join only a live group, so a null or erased group gives nullptr. The callback is
    // cloned, so the caller's copy need not outlive this call.
    if (!group || !group->alive) return nullptr;
    auto item = std::make_unique<_t_AIMenuItemOpaque>();
    item->id = nextId();
    item->text = text;
    item->owner = owner;
    item->group = group;
    if (callback) item->onChoose.reset(callback->clone());
    _t_AIMenuItemOpaque* made = item.get();
    menuItems_.push_back(std::move(item));
    // The group holds a non-owning pointer in creation order; menuItems sorts only a copy, and
    // only when the group is sorted.
    group->items.push_back(made);
    return made;
}

// An id found on an erased group gives nullptr, the same as an unknown id.
_t_MenuGroupOpaque* Ui::menuGroup(UiId id) {
    for (auto& g : menuGroups_)
        if (g->id == id) return g->alive ? g.get() : nullptr;
    return nullptr;
}

_t_MenuGroupOpaque* Ui::builtinMenuGroup(int which) {
    for (auto& g : menuGroups_)
        if (g->alive && g->builtin != 0 && g->builtin == which) return g.get();
    return nullptr;
}

const _t_MenuGroupOpaque* Ui::builtinMenuGroup(int which) const {
    // Reuses the non-const search, which only reads, so the const_cast changes nothing.
    return const_cast<Ui*>(this)->builtinMenuGroup(which);
}

_t_AIMenuItemOpaque* Ui::menuItem(UiId id) {
    for (auto& item : menuItems_)
        if (item->id == id) return item->alive ? item.get() : nullptr;
    return nullptr;
}

// Matches a pointer from a plug-in against the groups made here before anything dereferences it; a
// foreign or erased pointer gives nullptr.
_t_MenuGroupOpaque* Ui::knownMenuGroup(const _t_MenuGroupOpaque* raw) {
    for (auto& g : menuGroups_)
        if (g.get() == raw) return g->alive ? g.get() : nullptr;
    return nullptr;
}

// Erasing the same item again does nothing. Resetting onChoose releases the plug-in's callback at
// once, while the item object stays in menuItems_, marked dead.
void Ui::eraseMenuItem(_t_AIMenuItemOpaque* item) {
    if (!item->alive) return;
    item->alive = false;
    item->onChoose.reset();
    std::erase(item->group->items, item);
}

void Ui::eraseMenuGroup(_t_MenuGroupOpaque* group) {
    if (!group->alive) return;
    group->alive = false;
    // The list is copied because eraseMenuItem removes each item from group->items during the
    // loop. Submenus that an item opens are erased first, recursively, and the alive flag set
    // above ends the recursion if the chain leads back here. Last of all, the group's own opener
    // in its parent goes too.
    const std::vector<_t_AIMenuItemOpaque*> items = group->items;
    for (_t_AIMenuItemOpaque* item : items) {
        if (item->opens) eraseMenuGroup(item->opens);
        eraseMenuItem(item);
    }
    if (group->opener) eraseMenuItem(group->opener);
}

bool Ui::removeMenuGroup(const std::string& owner, _t_MenuGroupOpaque* raw) {
    _t_MenuGroupOpaque* group = knownMenuGroup(raw);
    // Builtin groups are never removed. A group that still holds an item of another owner is kept
    // and a note names the first such item: if A asks to remove a group in which B added "Foo",
    // the call returns false.
    if (!group || group->builtin != 0) return false;
    for (const _t_AIMenuItemOpaque* item : group->items) {
        if (item->owner == owner) continue;
        record(UiLogEntry::Note, "menu group " + host::quoted(group->title) + " kept for " + owner +
                                     ": it still holds " + host::quoted(item->text) + " of " + item->owner);
        return false;
    }
    eraseMenuGroup(group);
    return true;
}

void Ui::removeMenuItem(_t_AIMenuItemOpaque* item) {
    if (item) eraseMenuItem(item);
}

std::vector<const _t_MenuGroupOpaque*> Ui::menuGroups() const {
    std::vector<const _t_MenuGroupOpaque*> out;
    for (const auto& g : menuGroups_)
        if (g->alive) out.push_back(g.get());
    return out;
}

const _t_MenuGroupOpaque* Ui::findMenuGroup(const std::string& title) const {
    for (const auto& g : menuGroups_)
        if (g->alive && !g->partial && g->title == title) return g.get();
    return nullptr;
}

std::vector<const _t_AIMenuItemOpaque*> Ui::menuItems(const _t_MenuGroupOpaque& group) const {
    std::vector<const _t_AIMenuItemOpaque*> out(group.items.begin(), group.items.end());
    // A stable sort by text, so items with equal texts keep their insertion order.
    if (group.sorted) std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->text < b->text; });
    return out;
}

// The first live group with the title wins, partial groups included, unlike findMenuGroup. Erased
// items have already left items, so none of them can match.
const _t_AIMenuItemOpaque* Ui::findMenuItem(const std::string& groupTitle, const std::string& itemText) const {
    for (const auto& g : menuGroups_) {
        if (!g->alive || g->title != groupTitle) continue;
        for (const _t_AIMenuItemOpaque* item : g->items)
            if (item->text == itemText) return item;
    }
    return nullptr;
}

bool Ui::chooseMenuItem(const std::string& groupTitle, const std::string& itemText) {
    const std::string what = host::quoted(groupTitle + " > " + itemText);
    // Choices are refused while any modal dialog shows, and opener items cannot be chosen; either
    // case logs a failure and returns false.
    if (!modal_.empty()) {
        fail("menu item " + what + " chosen while a modal dialog shows");
        return false;
    }
    const _t_AIMenuItemOpaque* item = findMenuItem(groupTitle, itemText);
    if (!item || item->opens) {
        fail(item ? "menu item " + what + " opens a submenu" : "no menu item " + what);
        return false;
    }
    record(UiLogEntry::MenuChoice, groupTitle + " > " + itemText);
    // The callback runs under the item's owner, whichever plug-in is current at the time.
    run(item->onChoose, item->owner);
    return true;
}

void Ui::updateMenus() {
    // A callback may set a callback: run what was set when the host asked.
    std::vector<std::pair<std::string, CallbackSlot>> due;
    // Because the callbacks are snapshotted into due, an update callback registered during this
    // round first runs in the next round.
    for (const auto& [owner, callback] : menuUpdates_) due.emplace_back(owner, CallbackSlot(callback->clone()));
    for (const auto& [owner, callback] : due) run(callback, owner);
}

void Ui::setMenuUpdateCallback(const hdi::core::Callback& callback) {
    // Each plug-in keeps one update callback: a plug-in that already has one gets it replaced in
    // place, keeping its place in the run order, and a new plug-in is appended.
    for (auto& [owner, kept] : menuUpdates_) {
        if (owner != pluginName_) continue;
        kept.reset(callback.clone());
        return;
    }
    menuUpdates_.emplace_back(pluginName_, CallbackSlot(callback.clone()));
}

_t_MenuGroupOpaque* Ui::addSiblingMenuGroup(const std::string& owner, hdi::core::BuiltinMenuGroup parent,
                                            const std::string& title, bool partial, bool sorted) {
    // Sibling groups are never inlined and never get separators; only sorted and partial come from
    // the caller.
    return makeMenuGroup(owner, parent, title, {sorted, false, false, false}, partial);
}

_t_AIMenuItemOpaque* Ui::addSiblingMenuItem(const std::string& owner, _t_MenuGroupOpaque* group,
                                            const std::string& text) {
    // The sibling's pointer is checked against the known groups first; an unknown group makes
    // makeMenuItem return nullptr.
    return makeMenuItem(owner, knownMenuGroup(group), text, nullptr);
}

void Ui::removeSiblingMenuItem(_t_AIMenuItemOpaque* item) {
    // The item is erased only if it is one made here; any other pointer is ignored.
    for (auto& known : menuItems_)
        if (known.get() == item) eraseMenuItem(item);
}

bool Ui::removeSiblingMenuGroup(const std::string& owner, _t_MenuGroupOpaque* group) {
    return removeMenuGroup(owner, group);
}

}  // namespace host
