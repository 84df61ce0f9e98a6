#include "hdi/core/Tool.h"

#include "host/Application.h"

namespace hdi::core {

ArtboardPoint Tool::cursorLoc() const { return host::Application::instance().cursorLocation(); }

Plugin* Plugin::instance() {
    static Plugin plugin;
    return &plugin;
}

Tool* Plugin::currentTool() { return &currentTool_; }

ModifierKey modifierKeysPressed() { return static_cast<ModifierKey>(host::Application::instance().modifierKeys()); }

}  // namespace hdi::core
