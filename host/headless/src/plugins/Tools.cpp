// The host's tools: the palette with its groups and toolsets, the current tool, and the events the
// user sends it, with the recorded locations, snapping and the undo of a tool interaction.
#include <algorithm>
#include <map>

#include "hdi/core/Tool.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/Plugins.h"

namespace host {

using hdi::core::ArtboardPoint;

// ---------------------------------------------------------------------------------------------
// The palette

std::int16_t Plugins::makeTool(std::int16_t groupTool, std::int16_t toolsetTool, const std::string& title,
                               const std::string& tip, std::int16_t lightIconID, std::int16_t darkIconID,
                               std::uint32_t options) {
    // Numbers are 16-bit and never reused.
    if (tools_.size() >= 32767 || !accepts(active_)) return -2;
    // The new tool's place in the palette comes from two anchors. A live toolsetTool puts it in
    // that tool's group and toolset. Otherwise a live groupTool gives its group and a new toolset.
    // Otherwise the tool starts a new group and a new toolset. A full table or a plug-in that
    // accepts refuses gives -2 before this point.
    auto t = std::make_unique<HostTool>();
    // A number is the tool's index in tools_ plus one. Destroyed tools stay in the vector, so
    // numbers never shift: the third tool made is number 3 even after tool 1 is destroyed.
    t->number = static_cast<std::int16_t>(tools_.size() + 1);
    t->title = title;
    t->tip = tip;
    const LoadedPlugin* owner = plugin(active_);
    // Prefixing the owner's name lets two plug-ins use one title; an owner named a and the title
    // Pen give a:Pen.
    t->internalName = owner ? owner->name + ":" + title : title;
    t->lightIconID = lightIconID;
    t->darkIconID = darkIconID;
    t->options = options;
    t->plugin = active_;
    // The toolset anchor is checked first, so it wins when both anchors are given.
    if (const HostTool* joined = tool(toolsetTool)) {
        t->group = joined->group;
        t->toolset = joined->toolset;
    } else if (const HostTool* inGroup = tool(groupTool)) {
        t->group = inGroup->group;
        t->toolset = ++lastToolset_;
    } else {
        t->group = ++lastGroup_;
        t->toolset = ++lastToolset_;
    }
    tools_.push_back(std::move(t));
    return tools_.back()->number;
}

// Numbers below 1, numbers past the end (such as -2) and destroyed tools all give nullptr.
HostTool* Plugins::tool(std::int16_t number) {
    if (number < 1 || static_cast<std::size_t>(number) > tools_.size()) return nullptr;
    HostTool* t = tools_[static_cast<std::size_t>(number) - 1].get();
    return t->alive ? t : nullptr;
}

// The const cast only reuses the lookup; tool() changes nothing.
const HostTool* Plugins::findTool(std::int16_t number) const { return const_cast<Plugins*>(this)->tool(number); }

// Linear scan in creation order, so among live tools sharing a title the earliest one is found.
const HostTool* Plugins::findTool(const std::string& title) const {
    for (const auto& t : tools_)
        if (t->alive && t->title == title) return t.get();
    return nullptr;
}

// The slot is only marked dead, which keeps every other number pointing at its tool. The bindings
// are reset, a current tool leaves current_ at -2, and a tool that is pressed clears pressed_, so
// later drag and mouseUp calls are refused.
void Plugins::destroyTool(std::int16_t number) {
    HostTool* t = tool(number);
    if (!t) return;
    t->alive = false;
    for (CallbackClone* slot :
         {&t->selection, &t->track, &t->mouseDown, &t->drag, &t->mouseUp, &t->increaseDiameter, &t->decreaseDiameter})
        slot->reset();
    if (current_ == number) current_ = -2;
    if (pressedTool_ == number) pressed_ = false;
}

// palette() depends on this grouping to build its runs in one pass.
std::vector<const HostTool*> Plugins::tools() const {
    std::vector<const HostTool*> live;
    for (const auto& t : tools_)
        if (t->alive) live.push_back(t.get());
    // Group and toolset ids grow in order of creation, and so do the numbers within a toolset.
    std::stable_sort(live.begin(), live.end(), [](const HostTool* a, const HostTool* b) {
        return a->group != b->group ? a->group < b->group : a->toolset < b->toolset;
    });
    return live;
}

// A new group or toolset starts whenever the id differs from the previous tool's. For example,
// tools in (g1,t1), (g1,t1), (g1,t2), (g2,t3) give group 1 with toolsets 1 and 2, then group 2
// with toolset 3.
std::vector<PaletteGroup> Plugins::palette() const {
    std::vector<PaletteGroup> groups;
    for (const HostTool* t : tools()) {
        if (groups.empty() || groups.back().id != t->group) groups.push_back({t->group, {}});
        auto& toolsets = groups.back().toolsets;
        if (toolsets.empty() || toolsets.back().id != t->toolset) toolsets.push_back({t->toolset, {}});
        toolsets.back().tools.push_back(t->number);
    }
    return groups;
}

const HostTool* Plugins::currentTool() const { return findTool(current_); }

// Refused while the mouse is down, so drag and mouseUp still reach the pressed tool. current_
// changes before the selection callback runs.
bool Plugins::selectTool(std::int16_t number) {
    HostTool* t = tool(number);
    if (!t || !accepts(t->plugin) || pressed_) return false;
    current_ = number;
    fire(*t, &HostTool::selection);
    return true;
}

bool Plugins::selectTool(const std::string& title) {
    const HostTool* t = findTool(title);
    return t && selectTool(t->number);
}

// ---------------------------------------------------------------------------------------------
// Tool events

void Plugins::fire(HostTool& t, CallbackClone HostTool::*event) {
    // A tool with no binding for this event gets nothing.
    if (!(t.*event)) return;
    // The plug-in may replace or drop the binding while it runs.
    const CallbackClone copy((t.*event)->clone());
    runAs(t.plugin, [&] { copy->execute(); });
}

// needDocument is true for track and mouseDown and false for the diameter keys.
HostTool* Plugins::eventTool(bool needDocument) {
    HostTool* t = tool(current_);
    if (!t || !accepts(t->plugin)) return nullptr;
    if (needDocument && !Application::instance().currentDocument()) return nullptr;
    return t;
}

ArtboardPoint Plugins::snapped(const HostTool& t, const ArtboardPoint& at) const {
    const LoadedPlugin* p = plugin(t.plugin);
    const Document* doc = Application::instance().currentDocument();
    // Snapping needs the global switch, a plug-in with snapsToArt and an open document.
    if (!snapping_ || !p || !p->snapsToArt || !doc) return at;
    // The tolerance is given in view pixels and converted to points for the hit test. Only a
    // segment-point hit moves the location.
    const HitResult hit = doc->hitTest(at, hdi::core::SegPointHitRequest, doc->viewPixelsToPoints(snapTolerance_));
    return hit.type == hdi::core::SegPointHitType ? hit.point : at;
}

void Plugins::takeEventState(const HostTool& t, const ArtboardPoint& at, std::uint32_t keys) {
    Application& app = Application::instance();
    // Each event stores its keys and its snapped location before the callback fires, so the
    // plug-in reads this event's state.
    app.setModifierKeys(keys);
    app.setCursorLocation(snapped(t, at));
}

namespace {
// The host records tool locations only where the user may draw.
bool recordsLocations(const Document& doc) {
    const LayerNode* layer = doc.currentLayer();
    return layer && layer->visible && !layer->locked;
}
}  // namespace

bool Plugins::track(const ArtboardPoint& at, std::uint32_t keys) {
    // Tracking goes only to tools with TrackCursorToolOption, and only while no button is down.
    HostTool* t = eventTool(true);
    if (!t || pressed_ || !(t->options & hdi::core::Tool::TrackCursorToolOption)) return false;
    takeEventState(*t, at, keys);
    fire(*t, &HostTool::track);
    sendAnnotationMessage();
    return true;
}

bool Plugins::mouseDown(const ArtboardPoint& at, std::uint32_t keys) {
    HostTool* t = eventTool(true);
    if (!t || pressed_) return false;
    Application& app = Application::instance();
    Document* doc = app.currentDocument();
    takeEventState(*t, at, keys);
    // The press state is set before the callback, so a selectTool call made during the press is
    // refused.
    pressed_ = true;
    pressedDoc_ = doc;
    pressedTool_ = t->number;
    dragEvents_ = 0;
    // Opens the interaction that drag and mouseUp undo and that mouseUp later ends.
    doc->beginInteraction();
    // The location recorded is the snapped one that takeEventState just stored.
    if (recordsLocations(*doc)) t->mouseDownLocs.push_back(app.cursorLocation());
    fire(*t, &HostTool::mouseDown);
    sendAnnotationMessage();
    return true;
}

bool Plugins::drag(const ArtboardPoint& at, std::uint32_t keys) {
    // Drags and mouse-ups go to the tool pressed, not to whichever tool is current.
    HostTool* t = pressed_ ? tool(pressedTool_) : nullptr;
    if (!t || !accepts(t->plugin)) return false;
    // Each drag event after the first starts from the document as it was before the interaction.
    if (dragEvents_++ > 0 && pressedDoc_->inInteraction()) pressedDoc_->undoInteraction();
    takeEventState(*t, at, keys);
    fire(*t, &HostTool::drag);
    sendAnnotationMessage();
    return true;
}

bool Plugins::mouseUp(const ArtboardPoint& at, std::uint32_t keys) {
    HostTool* t = pressed_ ? tool(pressedTool_) : nullptr;
    if (!t || !accepts(t->plugin)) return false;
    Document* doc = pressedDoc_;
    // The drags' edits are undone before the mouse-up callback, so what stays when the interaction
    // ends is what mouseUp builds.
    if (doc->inInteraction()) doc->undoInteraction();
    takeEventState(*t, at, keys);
    if (recordsLocations(*doc)) t->mouseUpLocs.push_back(Application::instance().cursorLocation());
    fire(*t, &HostTool::mouseUp);
    // The callback may have closed the document (its about-to-close ends the press).
    if (pressed_ && pressedDoc_ == doc) doc->endInteraction();
    // The press ends whether or not the document survived the callback.
    pressed_ = false;
    pressedDoc_ = nullptr;
    dragEvents_ = 0;
    sendAnnotationMessage();
    return true;
}

bool Plugins::diameter(CallbackClone HostTool::*event) {
    HostTool* t = eventTool(false);
    // Diameter keys need ChangeDiameterToolOption and a bound callback, but no open document.
    if (!t || !(t->options & hdi::core::Tool::ChangeDiameterToolOption) || !(t->*event)) return false;
    fire(*t, event);
    return true;
}

bool Plugins::increaseDiameter() { return diameter(&HostTool::increaseDiameter); }

bool Plugins::decreaseDiameter() { return diameter(&HostTool::decreaseDiameter); }

void Plugins::setConstrainAngle(double degrees) {
    // Only stores the preference; no tool is notified here.
    Application::instance().preferences().set("", "constrain/angle", degrees);
}

}  // namespace host
