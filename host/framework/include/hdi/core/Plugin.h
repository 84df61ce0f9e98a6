// The plug-in as the framework knows it: one object per loaded plug-in, handed to the plug-in's
// set-up hooks, through which it takes part in the host's life cycle and reaches its dispatcher
// and the tool of the event being handled.
#pragma once

#include <cstddef>
#include <string>

#include "hdi/core/Callback.h"
#include "hdi/core/Dispatcher.h"
#include "hdi/core/Tool.h"

namespace host {
class Plugins;
}

namespace hdi::core {

class Plugin {
public:
    // The plug-in whose callback runs now; outside every callback the first plug-in loaded (or a
    // plug-in object that belongs to no loaded plug-in). Never null; not owned by the caller.
    static Plugin* instance();

    // Each runs once: start-up directly after pluginSetup; post-start-up when the host reports
    // that the application has started (every plug-in has started by then); pre-shut-down when
    // the application is about to quit; shut-down at the host's last message, before
    // pluginDestroy. The framework keeps a clone of each binding.
    void setStartupCallback(const Callback& callback);
    void setPostStartupCallback(const Callback& callback);
    void setPreShutdownCallback(const Callback& callback);
    void setShutdownCallback(const Callback& callback);

    // The plug-in's name; the host's internal names of the tools made afterwards derive from it.
    void setName(const std::string& name);
    // Runs whenever the host asks the plug-in to update its menu items.
    void setMenuItemsUpdateCallback(const Callback& callback);
    // From now on the cursor locations recorded for this plug-in's tool messages are snapped to
    // art whenever the host's snapping is on.
    void setToolsSnapToArt(bool snap);

    // Valid while the plug-in lives; not owned by the caller.
    Dispatcher* dispatcher();
    // The tool of the event being handled (an empty tool when no tool is current); not owned by
    // the caller and meant to be used at once.
    Tool* currentTool();

    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

private:
    friend class host::Plugins;
    explicit Plugin(std::size_t slot) : slot_(slot), dispatcher_(slot) {}

    std::size_t slot_;  // the plug-in's place in the host's load order
    Dispatcher dispatcher_;
    Tool currentTool_;
};

// The plug-in's own set-up hooks, which the framework calls: pluginSetup once when the host loads
// the plug-in, before any other callback (false reports a failed set-up), and pluginDestroy once
// at unload, after the shut-down callback. The plug-in defines them.
bool pluginSetup(Plugin* plugin);
void pluginDestroy(Plugin* plugin);

}  // namespace hdi::core
