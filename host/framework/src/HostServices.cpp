// Alerts, the host's preference store, quick drawing, tools and modifier keys.
#include "hdi/core/AiPreferences.h"
#include "hdi/core/Alerts.h"
#include "hdi/core/Art.h"
#include "hdi/core/Draw.h"
#include "hdi/core/Tool.h"
#include "host/Application.h"
#include "host/Document.h"

namespace hdi::core {

namespace alerts {
void message(const std::string& text) { host::Application::instance().alert(host::AlertRecord::Message, text); }
void error(const std::string& text) { host::Application::instance().alert(host::AlertRecord::Error, text); }
void beep() { host::Application::instance().alert(host::AlertRecord::Beep, ""); }
}  // namespace alerts

namespace ai {

bool Preferences::getFloatPref(const std::string& prefix, const std::string& name, double& value) const {
    const auto* stored = host::Application::instance().preferences().find(prefix, name);
    if (!stored) return false;
    // A stored int32 is widened to double, so a float read accepts either numeric kind.
    value = std::holds_alternative<double>(*stored) ? std::get<double>(*stored) : std::get<std::int32_t>(*stored);
    return true;
}

bool Preferences::getIntPref(const std::string& prefix, const std::string& name, std::int32_t& value) const {
    const auto* stored = host::Application::instance().preferences().find(prefix, name);
    // Unlike getFloatPref, a stored double is never narrowed. Only an int32 entry succeeds, and
    // value is left untouched when this returns false.
    if (!stored || !std::holds_alternative<std::int32_t>(*stored)) return false;
    value = std::get<std::int32_t>(*stored);
    return true;
}

// Both setters call the store's set(), and overload resolution on the argument type picks the
// stored kind. A name last set with setFloatPref therefore fails getIntPref.
bool Preferences::setIntPref(const std::string& prefix, const std::string& name, std::int32_t value) {
    return host::Application::instance().preferences().set(prefix, name, value);
}

bool Preferences::setFloatPref(const std::string& prefix, const std::string& name, double value) {
    return host::Application::instance().preferences().set(prefix, name, value);
}

}  // namespace ai

namespace draw {

std::unique_ptr<Art> line(const ArtboardPoint& from, const ArtboardPoint& to, const Art* prep) {
    ArtObject* prepNode = prep ? prep->aiArtHandle() : nullptr;
    // With prep given, the line is made in prep's own document, directly above prep in paint
    // order. Without it, the line goes above everything in the current document.
    host::Document* doc = prepNode ? prepNode->doc : host::Application::instance().currentDocument();
    // No document yields an empty Art rather than null, as does a failed createArt below.
    if (!doc) return std::make_unique<Art>();
    ArtObject* node = prepNode ? doc->createArt(PathArtType, AbovePaintOrder, prepNode)
                               : doc->createArt(PathArtType, AboveAllPaintOrder, nullptr);
    if (!node) return std::make_unique<Art>();
    // The new path takes the document's current style, and its anchors are the ones
    // host::cornerAnchors builds from the two end points.
    doc->setStyle(node, doc->currentStyle);
    doc->setAnchors(node, host::cornerAnchors({from, to}));
    return std::make_unique<Art>(node);
}

}  // namespace draw

ArtboardPoint Tool::cursorLoc() const { return host::Application::instance().cursorLocation(); }

Plugin* Plugin::instance() {
    // Made on the first call and kept for the program's life, so every call returns the same
    // address.
    static Plugin plugin;
    return &plugin;
}

Tool* Plugin::currentTool() { return &currentTool_; }

// The host's modifier bits are cast straight to ModifierKey, so each bit reaches the caller
// unchanged.
ModifierKey modifierKeysPressed() { return static_cast<ModifierKey>(host::Application::instance().modifierKeys()); }

}  // namespace hdi::core
