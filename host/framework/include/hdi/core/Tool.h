// The plug-in as the framework knows it, its tools, and the modifier keys.
#pragma once

#include <cstdint>

#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/Types.h"

namespace hdi::core {

class Tool {
public:
    // The cursor location of the tool event being handled.
    ArtboardPoint cursorLoc() const;
};

class Plugin {
public:
    static Plugin* instance();
    // The tool of the event being handled; not owned by the caller.
    Tool* currentTool();

private:
    Plugin() = default;
    Tool currentTool_;
};

// The modifier keys down now, as a set of ModifierKey bits.
ModifierKey modifierKeysPressed();

}  // namespace hdi::core
