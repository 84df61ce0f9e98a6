/*
 * A Tool holds the number of a tool kept in the host's plugin registry. Each call looks the tool
 * up by that number, and does nothing or answers null when the host no longer has it. Every
 * callback setter stores a clone through one helper that takes the HostTool slot as a member
 * pointer. Hit data comes from the recorded mouse-down locations or from the host's cursor, and
 * the key queries test bits of the application's current modifier keys.
 */
#include "hdi/core/Tool.h"

#include "host/Application.h"
#include "host/Plugins.h"

namespace hdi::core {

namespace {
host::HostTool* hostTool(std::int16_t number) { return host::plugins().tool(number); }

// member picks which HostTool callback slot receives the clone, replacing what it held.
void keep(std::int16_t number, host::CallbackClone host::HostTool::*member, const Callback& callback) {
    if (host::HostTool* t = hostTool(number)) (t->*member).reset(callback.clone());
}

// True when the key's bit is among the pressed modifier bits.
bool keyDown(ModifierKey key) { return (host::Application::instance().modifierKeys() & key) != 0; }
}  // namespace

Tool::Tool(std::int16_t groupTool, std::int16_t toolsetTool, const std::string& title, const std::string& tip,
           std::int16_t lightIconID, std::int16_t darkIconID, Options options)
    : number_(host::plugins().makeTool(groupTool, toolsetTool, title, tip, lightIconID, darkIconID, options)) {}

// A missing toolset tool is passed as -2, the same number that number() answers for a tool the
// host no longer has.
Tool::Tool(const Tool& groupTool, const Tool* toolsetTool, const std::string& title, const std::string& tip,
           std::int16_t lightIconID, std::int16_t darkIconID, Options options)
    : Tool(groupTool.number(), toolsetTool ? toolsetTool->number() : std::int16_t(-2), title, tip, lightIconID,
           darkIconID, options) {}

// Answers -2 rather than a number the host no longer knows.
std::int16_t Tool::number() const { return hostTool(number_) ? number_ : std::int16_t(-2); }

void Tool::setOptions(Options options) {
    if (host::HostTool* t = hostTool(number_)) t->options = options;
}

void Tool::setIncreaseDiameterCallback(const Callback& callback) {
    keep(number_, &host::HostTool::increaseDiameter, callback);
}

void Tool::setDecreaseDiameterCallback(const Callback& callback) {
    keep(number_, &host::HostTool::decreaseDiameter, callback);
}

void Tool::setTrackCallback(const Callback& callback) { keep(number_, &host::HostTool::track, callback); }

void Tool::setDragCallback(const Callback& callback) { keep(number_, &host::HostTool::drag, callback); }

void Tool::setMouseDownCallback(const Callback& callback) { keep(number_, &host::HostTool::mouseDown, callback); }

void Tool::setMouseUpCallback(const Callback& callback) { keep(number_, &host::HostTool::mouseUp, callback); }

void Tool::setSelectionCallback(const Callback& callback) { keep(number_, &host::HostTool::selection, callback); }

void Tool::destroy() { host::plugins().destroyTool(number_); }

std::unique_ptr<HitData> Tool::mouseDownHitData(std::uint32_t index, HitRequest request, double tolerance) const {
    const host::HostTool* t = hostTool(number_);
    // Null for an index past the recorded mouse-down locations, such as index 2 when two are
    // recorded, or when no document is open.
    if (!t || index >= t->mouseDownLocs.size() || !host::Application::instance().currentDocument()) return nullptr;
    return std::make_unique<HitData>(nullptr, t->mouseDownLocs[index], request, tolerance, true);
}

std::unique_ptr<HitData> Tool::cursorHitData(HitRequest request, double tolerance) const {
    if (!hostTool(number_)) return nullptr;
    // Unlike mouseDownHitData, this asks for no open document.
    return std::make_unique<HitData>(nullptr, cursorLoc(), request, tolerance, true);
}

bool Tool::shiftKeyDown() const { return keyDown(ShiftModifierKey); }

bool Tool::commandKeyDown() const { return keyDown(CommandModifierKey); }

bool Tool::optionKeyDown() const { return keyDown(OptionModifierKey); }

bool Tool::controlKeyDown() const { return keyDown(ControlModifierKey); }

void Tool::resetCursorLocs() {
    if (host::HostTool* t = hostTool(number_)) {
        // Both location lists are cleared together, so mouseDownHitData indices start over at 0.
        t->mouseDownLocs.clear();
        t->mouseUpLocs.clear();
    }
}

// The host has one cursor: every handle, an empty one too, answers where the last event was.
ArtboardPoint Tool::cursorLoc() const { return host::Application::instance().cursorLocation(); }

// Answers every pressed modifier bit at once, while the Tool queries each test one bit.
ModifierKey modifierKeysPressed() { return static_cast<ModifierKey>(host::Application::instance().modifierKeys()); }

}  // namespace hdi::core
