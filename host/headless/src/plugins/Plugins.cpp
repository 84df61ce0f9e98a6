// Loading plug-ins, their life cycle, running their code, and the document notifiers.
#include "host/Plugins.h"

#include <exception>
#include <utility>

#include "hdi/core/Notifier.h"
#include "hdi/core/Plugin.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/Ui.h"

namespace host {

Plugins& plugins() { return Application::instance().plugins(); }

// The host's own framework object takes kNoPlugin, the slot accepts always lets through;
// instancePlugin falls back to it.
Plugins::Plugins() : hostPlugin_(new hdi::core::Plugin(kNoPlugin)) {}

Plugins::~Plugins() = default;

void Plugins::reset() {
    // Whatever step each plug-in has reached, it goes through the rest, so its destroy hook runs.
    shutDown();
    plugins_.clear();
    active_ = kNoPlugin;
    tools_.clear();
    lastGroup_ = lastToolset_ = 0;
    current_ = -2;
    pressed_ = false;
    pressedDoc_ = nullptr;
    pressedTool_ = -2;
    dragEvents_ = 0;
    snapping_ = true;
    snapTolerance_ = 2.0;
    notifiers_.clear();
    monitors_.clear();
    lastMonitorId_ = 0;
    refuseMonitors_ = false;
    annotators_.clear();
    lastAnnotatorId_ = 0;
    annotations_.clear();
    annotationMessages_ = 0;
    drawing_ = nullptr;
    cursor_ = {};
}

// ---------------------------------------------------------------------------------------------
// Running plug-in code

bool Plugins::runAs(PluginSlot slot, const std::function<void()>& fn) {
    // Swaps the active slot and the UI's owner name for the call and puts both back afterwards, so
    // calls nest: a callback that runs another plug-in's code through runAs gets its own identity
    // back.
    Ui& ui = host::ui();
    const PluginSlot outer = active_;
    const std::string outerOwner = ui.pluginName();
    active_ = slot;
    if (const LoadedPlugin* p = plugin(slot)) ui.setActiveOwner(p->name);
    bool ok = true;
    std::string what;
    // Every exception is caught so the restore below always runs; the failure reaches the UI as a
    // note and the caller only as false.
    try {
        fn();
    } catch (const std::exception& e) {
        ok = false;
        what = e.what();
    } catch (...) {
        ok = false;
        what = "an unknown exception";
    }
    active_ = outer;
    // The outer plug-in may have been renamed meanwhile: take its name afresh.
    const LoadedPlugin* outerPlugin = plugin(outer);
    ui.setActiveOwner(outerPlugin ? outerPlugin->name : outerOwner);
    if (!ok) {
        // Looked up after the call, so a name set during it is the one reported; an empty slot is
        // reported as the host.
        const LoadedPlugin* p = plugin(slot);
        ui.noteFailure("a callback of " + (p ? p->name : std::string("the host")) + " threw: " + what);
    }
    return ok;
}

void Plugins::runAsOwner(const std::string& owner, const std::function<void()>& fn) {
    // A name no live plug-in has runs fn at once as whoever is active; a plug-in outside the
    // accepted stages gets nothing run.
    const LoadedPlugin* p = findPlugin(owner);
    if (!p) {
        fn();
        return;
    }
    if (accepts(p->slot)) runAs(p->slot, fn);
}

hdi::core::Plugin* Plugins::instancePlugin() {
    // The active plug-in's framework first, then that of the first plug-in not unloaded, then the
    // host's own.
    if (LoadedPlugin* p = plugin(active_)) return p->framework.get();
    for (const auto& p : plugins_)
        if (p->stage != PluginStage::Unloaded) return p->framework.get();
    return hostPlugin_.get();
}

// ---------------------------------------------------------------------------------------------
// Plug-ins

const LoadedPlugin* Plugins::plugin(PluginSlot slot) const {
    return slot < plugins_.size() ? plugins_[slot].get() : nullptr;
}

LoadedPlugin* Plugins::plugin(PluginSlot slot) { return slot < plugins_.size() ? plugins_[slot].get() : nullptr; }

const LoadedPlugin* Plugins::findPlugin(const std::string& name) const {
    // Unloaded plug-ins keep their entry but are not found by name; of equal names the earliest
    // live one wins.
    for (const auto& p : plugins_)
        if (p->name == name && p->stage != PluginStage::Unloaded) return p.get();
    return nullptr;
}

bool Plugins::accepts(PluginSlot slot) const {
    // Host code always passes; a plug-in only while its stage lies from SetUp to ShuttingDown in
    // PluginStage's order.
    if (slot == kNoPlugin) return true;
    const LoadedPlugin* p = plugin(slot);
    return p && p->stage >= PluginStage::SetUp && p->stage <= PluginStage::ShuttingDown;
}

void Plugins::setName(PluginSlot slot, const std::string& name) {
    LoadedPlugin* p = plugin(slot);
    if (!p) return;
    // What the plug-in made under its earlier name is renamed with it.
    runAs(slot, [&] {
        p->name = name;
        ui().setPluginName(name);
    });
}

void Plugins::setMenuItemsUpdateCallback(PluginSlot slot, const hdi::core::Callback& callback) {
    if (!plugin(slot)) return;
    runAs(slot, [&] { ui().setMenuUpdateCallback(callback); });
}

// ---------------------------------------------------------------------------------------------
// The life cycle

PluginSlot Plugins::load(const PluginHooks& hooks, const std::string& name) {
    // Loading only appends and runs nothing. An empty name becomes a numbered one: the third
    // plug-in loaded, in slot 2, is called Plug-in 3.
    auto p = std::make_unique<LoadedPlugin>();
    p->slot = plugins_.size();
    p->name = name.empty() ? "Plug-in " + std::to_string(p->slot + 1) : name;
    p->hooks = hooks;
    p->framework.reset(new hdi::core::Plugin(p->slot));
    plugins_.push_back(std::move(p));
    return plugins_.back()->slot;
}

// callback points to one of LoadedPlugin's CallbackClone members, so one routine serves every
// life-cycle step; an empty binding is skipped.
void Plugins::runLifeCallback(PluginSlot slot, CallbackClone LoadedPlugin::*callback) {
    LoadedPlugin* p = plugin(slot);
    if (!p || !(p->*callback)) return;
    // The plug-in may replace the binding while it runs.
    const CallbackClone copy((p->*callback)->clone());
    runAs(slot, [&] { copy->execute(); });
}

void Plugins::startUp() {
    sendStartup();
    sendApplicationStarted();
}

void Plugins::sendStartup() {
    for (PluginSlot slot = 0; slot < plugins_.size(); ++slot) {
        // Only plug-ins still Loaded are taken, so a second call sets none up again.
        if (plugins_[slot]->stage != PluginStage::Loaded) continue;
        // SetUp is set before the hook runs, so accepts lets the plug-in register during its
        // setup.
        plugins_[slot]->stage = PluginStage::SetUp;
        bool setUp = false;
        const bool ran = runAs(slot, [&] {
            const PluginHooks& hooks = plugins_[slot]->hooks;
            setUp = hooks.setup && hooks.setup(plugins_[slot]->framework.get());
        });
        // A missing setup hook, a false return or a throw all mark the plug-in Failed; its startup
        // callback never runs, though unload still destroys it.
        if (!ran || !setUp) {
            plugins_[slot]->stage = PluginStage::Failed;
            ui().note("plug-in " + plugins_[slot]->name + " failed to set up");
            continue;
        }
        plugins_[slot]->stage = PluginStage::Started;
        runLifeCallback(slot, &LoadedPlugin::startup);
    }
}

void Plugins::sendApplicationStarted() {
    for (PluginSlot slot = 0; slot < plugins_.size(); ++slot) {
        if (plugins_[slot]->stage != PluginStage::Started) continue;
        plugins_[slot]->stage = PluginStage::Running;
        runLifeCallback(slot, &LoadedPlugin::postStartup);
    }
}

void Plugins::shutDown() {
    // Each plug-in hears pre-shutdown before any shuts down, and all have shut down before any is
    // destroyed.
    sendPreShutdown();
    sendShutdown();
    unload();
}

void Plugins::sendPreShutdown() {
    for (PluginSlot slot = 0; slot < plugins_.size(); ++slot) {
        const PluginStage stage = plugins_[slot]->stage;
        // Only started or running plug-ins hear pre-shutdown; their stage moves to ShuttingDown,
        // which accepts still lets through.
        if (stage != PluginStage::Started && stage != PluginStage::Running) continue;
        plugins_[slot]->stage = PluginStage::ShuttingDown;
        runLifeCallback(slot, &LoadedPlugin::preShutdown);
    }
}

void Plugins::sendShutdown() {
    for (PluginSlot slot = 0; slot < plugins_.size(); ++slot) {
        if (!accepts(slot)) continue;
        // From here on no host event reaches the plug-in, not even during its own shut-down.
        plugins_[slot]->stage = PluginStage::ShutDown;
        // A press held by this plug-in's tool is dropped, so it no longer counts as held.
        if (pressed_ && tool(pressedTool_) && tool(pressedTool_)->plugin == slot) pressed_ = false;
        runLifeCallback(slot, &LoadedPlugin::shutdown);
    }
}

void Plugins::unload() {
    for (PluginSlot slot = 0; slot < plugins_.size(); ++slot) {
        const PluginStage stage = plugins_[slot]->stage;
        // Only shut-down or failed plug-ins are destroyed. Unloaded is set before destroy runs, so
        // accepts refuses the plug-in during it and a second unload passes it over.
        if (stage != PluginStage::ShutDown && stage != PluginStage::Failed) continue;
        plugins_[slot]->stage = PluginStage::Unloaded;
        if (void (*destroy)(hdi::core::Plugin*) = plugins_[slot]->hooks.destroy)
            runAs(slot, [&] { destroy(plugins_[slot]->framework.get()); });
    }
}

// ---------------------------------------------------------------------------------------------
// Document notifiers

void Plugins::registerNotifier(PluginSlot slot, int type, const hdi::core::Callback& callback) {
    // Registrations from a plug-in outside the accepted stages are dropped without notice.
    if (!accepts(slot)) return;
    notifiers_.push_back({slot, type, CallbackClone(callback.clone())});
}

std::vector<int> Plugins::notifiersOf(PluginSlot slot) const {
    std::vector<int> types;
    for (const auto& n : notifiers_)
        if (n.plugin == slot) types.push_back(n.type);
    return types;
}

void Plugins::sendNotifier(int type) {
    // Plug-ins in load order (what the host registered itself last), each one's registrations in
    // the order made; a callback that registers more does not hear this notifier again.
    const std::size_t count = notifiers_.size();
    // Each registration's slot is copied before any callback runs, and only positions below count
    // are visited.
    std::vector<PluginSlot> slots;
    for (std::size_t i = 0; i < count; ++i) slots.push_back(notifiers_[i].plugin);
    std::vector<PluginSlot> order;
    for (PluginSlot slot = 0; slot < plugins_.size(); ++slot) order.push_back(slot);
    order.push_back(kNoPlugin);
    // Registrations by slot 1, the host, then slot 0 run as slot 0, slot 1, then the host.
    for (const PluginSlot slot : order) {
        for (std::size_t i = 0; i < count; ++i) {
            // accepts is asked before each call, so a plug-in that leaves the accepted stages in
            // an earlier callback hears no more.
            if (slots[i] != slot || notifiers_[i].type != type || !accepts(slot)) continue;
            const CallbackClone copy(notifiers_[i].callback->clone());
            runAs(slot, [&] { copy->execute(); });
        }
    }
}

void Plugins::notifyDocumentOpened(Document& /*doc*/) { sendNotifier(hdi::core::DocumentOpenedNotifierType); }

void Plugins::notifyDocumentChanged() { sendNotifier(hdi::core::DocumentChangedNotifierType); }

// Plug-ins hear about-to-close while a press in that document is still held; only afterwards is it
// ended.
void Plugins::notifyDocumentAboutToClose(Document& doc) {
    sendNotifier(hdi::core::DocumentAboutToCloseNotifierType);
    // An interaction in the closing document ends with it.
    if (pressed_ && pressedDoc_ == &doc) {
        pressed_ = false;
        pressedDoc_ = nullptr;
        dragEvents_ = 0;
    }
}

}  // namespace host
