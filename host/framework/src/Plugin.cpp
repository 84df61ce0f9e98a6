/*
 * Plugin settings live in the host's loaded-plugin record at slot_. Callbacks are cloned into that
 * record, and each setter does nothing when no plugin is loaded at that slot. instance() and
 * currentTool() ask the host registry on every call.
 */
#include "hdi/core/Plugin.h"

#include "host/Plugins.h"

namespace hdi::core {

namespace {
host::LoadedPlugin* loaded(std::size_t slot) { return host::plugins().plugin(slot); }

// Takes a pointer to a record member, so one helper serves all four lifecycle callbacks. reset
// releases any clone kept before.
void keep(std::size_t slot, host::CallbackClone host::LoadedPlugin::*member, const Callback& callback) {
    if (host::LoadedPlugin* p = loaded(slot)) (p->*member).reset(callback.clone());
}
}  // namespace

Plugin* Plugin::instance() { return host::plugins().instancePlugin(); }

void Plugin::setStartupCallback(const Callback& callback) { keep(slot_, &host::LoadedPlugin::startup, callback); }

void Plugin::setPostStartupCallback(const Callback& callback) {
    keep(slot_, &host::LoadedPlugin::postStartup, callback);
}

void Plugin::setPreShutdownCallback(const Callback& callback) {
    keep(slot_, &host::LoadedPlugin::preShutdown, callback);
}

void Plugin::setShutdownCallback(const Callback& callback) { keep(slot_, &host::LoadedPlugin::shutdown, callback); }

void Plugin::setName(const std::string& name) { host::plugins().setName(slot_, name); }

void Plugin::setMenuItemsUpdateCallback(const Callback& callback) {
    host::plugins().setMenuItemsUpdateCallback(slot_, callback);
}

void Plugin::setToolsSnapToArt(bool snap) {
    if (host::LoadedPlugin* p = loaded(slot_)) p->snapsToArt = snap;
}

Dispatcher* Plugin::dispatcher() { return &dispatcher_; }

Tool* Plugin::currentTool() {
    // The kept Tool is rebuilt from the host's current tool number on each call. A pointer
    // obtained earlier therefore sees the new tool after this runs.
    currentTool_ = Tool(host::plugins().currentToolNumber());
    return &currentTool_;
}

}  // namespace hdi::core
