// The host's side of its plug-ins: loading them through their set-up hooks and sending the
// life-cycle messages in order; the tools they add, in the palette's groups and toolsets; the
// events of the current tool (selection, track, mouse-down, drag, mouse-up, the diameter commands,
// key presses) with the recorded locations, snapping and the undo of a tool interaction; the
// dispatcher's notifiers, annotators and key monitors; the annotation drawn and the current
// cursor. Tests and the player drive it; the framework face carries out its calls here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hdi/core/ArtboardPoint.h"
#include "hdi/core/Callback.h"
#include "host/Annotation.h"

namespace hdi::core {
class Plugin;
}

namespace host {

class Document;
using CallbackClone = std::unique_ptr<hdi::core::Callback>;

// A plug-in's place in the load order; kNoPlugin for what the host itself (or a test without a
// loaded plug-in) makes through the framework.
using PluginSlot = std::size_t;
inline constexpr PluginSlot kNoPlugin = static_cast<PluginSlot>(-1);

// The two entry points a host finds in a plug-in.
struct PluginHooks {
    bool (*setup)(hdi::core::Plugin*) = nullptr;
    void (*destroy)(hdi::core::Plugin*) = nullptr;
};

// Where a plug-in stands; it moves through these once, in this order (Failed: its set-up hook
// answered false or threw). Host events reach it from SetUp up to ShuttingDown.
enum class PluginStage { Loaded, SetUp, Started, Running, ShuttingDown, ShutDown, Unloaded, Failed };

struct LoadedPlugin {
    PluginSlot slot = kNoPlugin;
    std::string name;  // the bundle's name until the plug-in sets its own
    PluginHooks hooks;
    PluginStage stage = PluginStage::Loaded;
    bool snapsToArt = false;
    CallbackClone startup, postStartup, preShutdown, shutdown;
    std::unique_ptr<hdi::core::Plugin> framework;  // the object handed to the hooks
};

// A tool in the host's palette. Numbers count from 1 in the order of creation and are never
// reused; destroyed tools stay as tombstones so that a stale handle is recognised.
struct HostTool {
    std::int16_t number = 0;
    std::string title, tip;
    std::string internalName;  // the plug-in's name, a colon and the title
    std::int16_t lightIconID = 0, darkIconID = 0;
    std::uint32_t options = 0;
    int group = 0, toolset = 0;  // ids in order of creation
    PluginSlot plugin = kNoPlugin;
    bool alive = true;
    CallbackClone selection, track, mouseDown, drag, mouseUp, increaseDiameter, decreaseDiameter;
    std::vector<hdi::core::ArtboardPoint> mouseDownLocs, mouseUpLocs;
};

// The palette: groups in order of creation, each with its toolsets, each with its tool numbers.
struct PaletteToolset {
    int id = 0;
    std::vector<std::int16_t> tools;
};
struct PaletteGroup {
    int id = 0;
    std::vector<PaletteToolset> toolsets;
};

struct KeyMonitor {
    std::uint32_t id = 0;
    PluginSlot plugin = kNoPlugin;
    std::int32_t key = 0;  // an hdi::core::VirtualKey
    CallbackClone callback;
};

struct HostAnnotator {
    std::uint64_t id = 0;
    std::string name;
    PluginSlot plugin = kNoPlugin;
    bool active = true;
    bool registered = false;
    bool alive = true;
    CallbackClone callback;
};

class Plugins {
public:
    Plugins();
    ~Plugins();
    Plugins(const Plugins&) = delete;
    Plugins& operator=(const Plugins&) = delete;

    // Takes every plug-in through the rest of its shut-down and unload (the host quits), then
    // forgets every plug-in, tool, registration, the annotation and the cursor; snapping back on
    // at 2 pixels.
    void reset();

    // ------------------------------------------------------------------------------------------
    // Loading and the life cycle.

    // Adds a plug-in to the load order; nothing of it runs before start-up. An empty name gives
    // "Plug-in N" (N its place in the load order, from 1).
    PluginSlot load(const PluginHooks& hooks, const std::string& name = {});
    // sendStartup, then sendApplicationStarted.
    void startUp();
    // For each loaded plug-in in load order: its set-up hook, then its start-up callback.
    void sendStartup();
    // "Application started": the post-start-up callback of each started plug-in.
    void sendApplicationStarted();
    // sendPreShutdown, sendShutdown, unload.
    void shutDown();
    // The pre-shut-down callback of each plug-in, then (sendShutdown) the shut-down callback of
    // each, then (unload) the destroy hook of each plug-in whose set-up hook ran.
    void sendPreShutdown();
    void sendShutdown();
    void unload();

    std::size_t pluginCount() const { return plugins_.size(); }
    const LoadedPlugin* plugin(PluginSlot slot) const;
    const LoadedPlugin* findPlugin(const std::string& name) const;
    // Whether host events reach the plug-in now (always for kNoPlugin).
    bool accepts(PluginSlot slot) const;

    // ------------------------------------------------------------------------------------------
    // Tools.

    // Live tools in palette order.
    std::vector<const HostTool*> tools() const;
    std::vector<PaletteGroup> palette() const;
    // A live tool, or null.
    const HostTool* findTool(std::int16_t number) const;
    const HostTool* findTool(const std::string& title) const;
    // The current tool, or null (the host's own tools are current).
    const HostTool* currentTool() const;
    // The user selects the tool: it becomes current and its selection callback runs. False for
    // no such tool, one whose plug-in no longer takes events, or while the mouse is down.
    bool selectTool(std::int16_t number);
    bool selectTool(const std::string& title);

    // ------------------------------------------------------------------------------------------
    // Events of the current tool, at a point in document points with the modifier keys held (a
    // set of hdi::core::ModifierKey bits). Each answers whether the host sent it to a plug-in's
    // tool: a tool of a plug-in that takes events is current, a document is open, and the event
    // fits (drag and mouse-up only while the mouse is down; track only while it is up and for a
    // tool with TrackCursorToolOption). After track, mouse-down, drag and mouse-up the host sends
    // an annotation message to every registered, active annotator.
    //
    // Mouse-down opens the document's tool interaction and records the location for the tool
    // unless the current layer is locked or hidden; each drag event but the first, and the
    // mouse-up, first undo the interaction's changes; mouse-up closes the interaction.
    bool track(const hdi::core::ArtboardPoint& at, std::uint32_t keys = 0);
    bool mouseDown(const hdi::core::ArtboardPoint& at, std::uint32_t keys = 0);
    bool drag(const hdi::core::ArtboardPoint& at, std::uint32_t keys = 0);
    bool mouseUp(const hdi::core::ArtboardPoint& at, std::uint32_t keys = 0);
    bool mouseIsDown() const { return pressed_; }
    // The host's increase / decrease diameter commands: sent to the current tool when it has
    // ChangeDiameterToolOption and registered that callback, document or not.
    bool increaseDiameter();
    bool decreaseDiameter();
    // A key goes down. When a monitor watches it, the framework's keyboard thread hands it to the
    // main-thread queue and waits; the queue is pumped here, so every monitor of the key has run
    // on the calling (main) thread before this returns. False when no monitor watches the key.
    bool keyPress(std::int32_t virtualKey);
    const std::vector<KeyMonitor>& keyMonitors() const { return monitors_; }
    // The framework refuses every new key monitor (id 0) while set.
    void setRefuseKeyMonitors(bool refuse) { refuseMonitors_ = refuse; }

    // ------------------------------------------------------------------------------------------
    // The host's settings that tool events depend on.

    // Snapping of tool locations to art, for plug-ins that asked for it: a location within the
    // tolerance (view pixels) of an anchor of visible art becomes that anchor. On, 2 pixels, by
    // default.
    void setSnapping(bool on) { snapping_ = on; }
    bool snapping() const { return snapping_; }
    void setSnapTolerance(double pixels) { snapTolerance_ = pixels; }
    double snapTolerance() const { return snapTolerance_; }
    // The host's constrain angle in degrees (its preference "constrain/angle").
    void setConstrainAngle(double degrees);

    // ------------------------------------------------------------------------------------------
    // Document notifiers, sent by the host application (Application::adoptDocument,
    // setCurrentDocument, closeDocument). A document created or opened gets the opened notifier
    // once it is current; the changed notifier goes out only when another open document becomes
    // the current one; about-to-close before a document closes.
    void notifyDocumentOpened(Document& doc);
    void notifyDocumentChanged();
    void notifyDocumentAboutToClose(Document& doc);
    // The notifier types a plug-in registered, in order.
    std::vector<int> notifiersOf(PluginSlot slot) const;

    // ------------------------------------------------------------------------------------------
    // What the user sees of the plug-ins.

    // The texts the last annotation message drew (none once no annotator is active).
    const std::vector<AnnotationText>& annotations() const { return annotations_; }
    // How many annotation messages reached an annotator.
    std::size_t annotationMessages() const { return annotationMessages_; }
    const std::vector<std::unique_ptr<HostAnnotator>>& annotators() const { return annotators_; }
    const CursorRecord& cursor() const { return cursor_; }

    // ------------------------------------------------------------------------------------------
    // The framework face's side.

    // Runs fn as the plug-in's code: Plugin::instance() answers that plug-in and what it makes in
    // the user interface belongs to it. An exception that escapes is caught here and recorded as
    // a failure in the UI log; the answer is then false.
    bool runAs(PluginSlot slot, const std::function<void()>& fn);
    // As runAs, for the callback of a user-interface object made by the plug-in of that name;
    // nothing runs when that plug-in no longer takes events. Unknown owners run as the host.
    void runAsOwner(const std::string& owner, const std::function<void()>& fn);
    PluginSlot activeSlot() const { return active_; }
    hdi::core::Plugin* instancePlugin();

    LoadedPlugin* plugin(PluginSlot slot);
    void setName(PluginSlot slot, const std::string& name);
    void setMenuItemsUpdateCallback(PluginSlot slot, const hdi::core::Callback& callback);

    std::int16_t makeTool(std::int16_t groupTool, std::int16_t toolsetTool, const std::string& title,
                          const std::string& tip, std::int16_t lightIconID, std::int16_t darkIconID,
                          std::uint32_t options);
    HostTool* tool(std::int16_t number);
    void destroyTool(std::int16_t number);
    std::int16_t currentToolNumber() const { return current_; }

    void registerNotifier(PluginSlot slot, int type, const hdi::core::Callback& callback);
    std::uint32_t addKeyMonitor(PluginSlot slot, std::int32_t key, const hdi::core::Callback& callback);
    bool removeKeyMonitor(PluginSlot slot, std::uint32_t id);

    std::uint64_t makeAnnotator(const std::string& name, const hdi::core::Callback& callback);
    HostAnnotator* annotator(std::uint64_t id);
    void registerAnnotator(PluginSlot slot, std::uint64_t id, bool registered);
    // Drawing inside an annotator's callback; false (nothing drawn) outside one.
    bool annotateText(const std::string& text, const hdi::core::Point& at, bool bottomMargin);
    void setAnnotationColor(const hdi::core::Color& color);
    void setAnnotationFont(int font);

    void setCursor(const CursorRecord& cursor) { cursor_ = cursor; }

private:
    struct NotifierRegistration {
        PluginSlot plugin;
        int type;
        CallbackClone callback;
    };

    // The current tool when an event can go to it (with a document open when asked), else null.
    HostTool* eventTool(bool needDocument);
    // Stores the event's keys and its location (snapped when the tool's plug-in asked for it).
    void takeEventState(const HostTool& tool, const hdi::core::ArtboardPoint& at, std::uint32_t keys);
    hdi::core::ArtboardPoint snapped(const HostTool& tool, const hdi::core::ArtboardPoint& at) const;
    // Runs a clone of the tool's callback in that member as its plug-in's code.
    void fire(HostTool& tool, CallbackClone HostTool::*event);
    bool diameter(CallbackClone HostTool::*event);
    void sendAnnotationMessage();
    void sendNotifier(int type);
    void runLifeCallback(PluginSlot slot, CallbackClone LoadedPlugin::*callback);
    void deliverKey(std::uint32_t monitorId);

    std::vector<std::unique_ptr<LoadedPlugin>> plugins_;
    PluginSlot active_ = kNoPlugin;
    std::unique_ptr<hdi::core::Plugin> hostPlugin_;  // Plugin::instance() while no plug-in is loaded

    std::vector<std::unique_ptr<HostTool>> tools_;  // index: number - 1
    int lastGroup_ = 0, lastToolset_ = 0;
    std::int16_t current_ = -2;

    bool pressed_ = false;
    Document* pressedDoc_ = nullptr;
    std::int16_t pressedTool_ = -2;
    int dragEvents_ = 0;

    bool snapping_ = true;
    double snapTolerance_ = 2.0;

    std::vector<NotifierRegistration> notifiers_;
    std::vector<KeyMonitor> monitors_;
    std::uint32_t lastMonitorId_ = 0;
    bool refuseMonitors_ = false;

    std::vector<std::unique_ptr<HostAnnotator>> annotators_;
    std::uint64_t lastAnnotatorId_ = 0;
    std::vector<AnnotationText> annotations_;
    std::size_t annotationMessages_ = 0;
    const HostAnnotator* drawing_ = nullptr;  // the annotator whose callback runs
    hdi::core::Color drawColor_;
    int drawFont_ = 0;

    CursorRecord cursor_;
};

// The plug-ins of the application's host.
Plugins& plugins();

}  // namespace host
