// The set-up hooks and the plug-in object's life cycle: construction, the four host moments, the
// tools, cursors and annotator, the Tool Palettes item and the document notifiers.
#include "panel/Plugin.h"

#include <memory>

#include "hdi/core/Callback.h"
#include "hdi/core/Geometry.h"
#include "hdi/core/Notifier.h"
#include "vx/About.h"
#include "vx/toolSet.h"
#include "vx/vxPrefs.h"
#include "vxGlobals.h"

vx::About* myAbout = nullptr;
vx::vxPrefs* myPrefs = nullptr;

namespace hdi::core {

bool pluginSetup(Plugin* plugin) {
    using Bound = __Callback<panel::Plugin>;
    // Nothing may be thrown into the framework: a plug-in object that cannot be made is reported
    // as a failed set-up instead.
    try {
        panel::Plugin::create(plugin);
    } catch (...) {
        return false;
    }
    panel::Plugin* self = panel::Plugin::instance();
    plugin->setStartupCallback(Bound(self, &panel::Plugin::startup));
    plugin->setPostStartupCallback(Bound(self, &panel::Plugin::postStartup));
    plugin->setPreShutdownCallback(Bound(self, &panel::Plugin::preShutdown));
    plugin->setShutdownCallback(Bound(self, &panel::Plugin::shutdown));
    return true;
}

void pluginDestroy(Plugin* /*plugin*/) { panel::Plugin::destroy(); }

}  // namespace hdi::core

namespace panel {

namespace {

using Bound = hdi::core::__Callback<Plugin>;
using hdi::core::Tool;

constexpr const char* kPluginName = "RailwrightTools";
constexpr const char* kMenuItemText = "Railwright Tools";
constexpr const char* kAnnotatorName = "AnnoSampleAnnotatorID";
constexpr std::int16_t kNoTool = -2;  // no tool: the host opens a new group or toolset

const hdi::core::Point kCursorHotSpot(7, 7);

// The options of the Turnout, Crossover and Curve tools; the Line and Stub tools only track.
const Tool::Options kDiameterToolOptions = Tool::TrackCursorToolOption | Tool::ChangeDiameterToolOption;
constexpr Tool::Options kTrackOnlyToolOptions = Tool::TrackCursorToolOption;

}  // namespace

Plugin* Plugin::__instance = nullptr;

Plugin* Plugin::create(hdi::core::Plugin* framework) {
    // new releases the memory itself when the constructor throws.
    __instance = new Plugin(framework);
    return __instance;
}

Plugin* Plugin::instance() { return __instance; }

void Plugin::destroy() {
    delete __instance;
    __instance = nullptr;
}

Plugin::Plugin(hdi::core::Plugin* framework)
    : plugin(framework),
      turnoutCursor(16000, kCursorHotSpot),
      turnoutSegmentCursor(16010, kCursorHotSpot),
      turnoutAnchorCursor(16020, kCursorHotSpot),
      crossoverCursor(16002, kCursorHotSpot),
      crossoverSegmentCursor(16012, kCursorHotSpot),
      crossoverAnchorCursor(16022, kCursorHotSpot),
      curveCursor(16004, kCursorHotSpot),
      curveSegmentCursor(16014, kCursorHotSpot),
      curveAnchorCursor(16024, kCursorHotSpot),
      stubCursor(16006, kCursorHotSpot),
      stubSegmentCursor(16016, kCursorHotSpot),
      stubAnchorCursor(16026, kCursorHotSpot),
      lineCursor(16008, kCursorHotSpot),
      lineSegmentCursor(16018, kCursorHotSpot),
      lineAnchorCursor(16028, kCursorHotSpot),
      dragCursor(hdi::core::Cursor::HostCursor4055) {
    // Before any tool exists: the host's internal tool names derive from it.
    plugin->setName(kPluginName);

    {
        const vxGlobals fresh;
        vxg = fresh;
    }
    vxg.setDefaults();

    // Both or neither: a failure here leaves no half-made pair behind.
    auto about = std::make_unique<vx::About>();
    auto prefs = std::make_unique<vx::vxPrefs>();
    myAbout = about.release();
    myPrefs = prefs.release();
    myAbout->prefs = myPrefs;
}

// The framework objects behind the handles went at shutdown; myAbout and myPrefs are shutdown's.
Plugin::~Plugin() { plugin = nullptr; }

// ---------------------------------------------------------------------------------------------
// The life cycle

void Plugin::startup() {
    if (myPrefs) myPrefs->startup();
    if (myAbout) myAbout->startup();

    panelMenuItem = hdi::core::MenuItem(hdi::core::ToolPalettesBuiltinMenuGroup, kMenuItemText,
                                        Bound(this, &Plugin::__docPanelMenuItemCB));
    plugin->setMenuItemsUpdateCallback(Bound(this, &Plugin::__updateMenuItemsCB));

    // Switched on by the drag road at mouse-down, and only when annotations are shown.
    annotator = hdi::core::Annotator(kAnnotatorName, Bound(this, &Plugin::__annoDrawCB));
    annotator.deactivate();
    plugin->dispatcher()->registerAnnotator(annotator);

    // The first tool joins the group of a family plug-in that started earlier in this run of the
    // host; without one it opens the group the later ones will join.
    const long base = vx::toolSet::getBaseTool();
    turnoutTool = Tool(static_cast<std::int16_t>(base), kNoTool, "Turnout Tool", "Turnout Tool", 17000, 17020,
                       Tool::DefaultToolOptions);
    if (base == kNoTool) vx::toolSet::setBaseTool(turnoutTool.number());

    plugin->setToolsSnapToArt(true);

    const auto withDiameter = [this](Tool& tool) {
        tool.setOptions(kDiameterToolOptions);
        tool.setIncreaseDiameterCallback(Bound(this, &Plugin::__increaseDiamCB));
        tool.setDecreaseDiameterCallback(Bound(this, &Plugin::__decreaseDiamCB));
    };
    const auto withEvents = [this](Tool& tool) {
        tool.setTrackCallback(Bound(this, &Plugin::__toolMouseMoveCB));
        tool.setDragCallback(Bound(this, &Plugin::__toolDragCB));
        tool.setMouseDownCallback(Bound(this, &Plugin::__toolMouseDownCB));
        tool.setMouseUpCallback(Bound(this, &Plugin::__toolMouseUpCB));
        tool.setSelectionCallback(Bound(this, &Plugin::__toolSelectedCB));
    };

    withDiameter(turnoutTool);
    withEvents(turnoutTool);
    turnoutToolNumber = turnoutTool.number();
    selectedToolNumber = turnoutToolNumber;

    crossoverTool =
        Tool(turnoutTool, &turnoutTool, "Crossover Tool", "Crossover Tool", 17002, 17022, Tool::DefaultToolOptions);
    withDiameter(crossoverTool);
    withEvents(crossoverTool);
    crossoverToolNumber = crossoverTool.number();

    curveTool = Tool(crossoverTool, &crossoverTool, "Curve Tool", "Curve Tool", 17004, 17024, Tool::DefaultToolOptions);
    withDiameter(curveTool);
    withEvents(curveTool);
    curveToolNumber = curveTool.number();

    // The Line Tool comes before the Stub Tool in the palette.
    lineTool = Tool(curveTool, &curveTool, "Line Tool", "Line Tool", 17008, 17028, Tool::DefaultToolOptions);
    lineTool.setOptions(kTrackOnlyToolOptions);
    withEvents(lineTool);
    lineToolNumber = lineTool.number();

    stubTool = Tool(lineTool, &lineTool, "Stub Tool", "Stub Tool", 17006, 17026, Tool::DefaultToolOptions);
    stubTool.setOptions(kTrackOnlyToolOptions);
    withEvents(stubTool);
    stubToolNumber = stubTool.number();

    hdi::core::Dispatcher* dispatcher = plugin->dispatcher();
    dispatcher->registerNotifier(
        hdi::core::Notifier(hdi::core::DocumentAboutToCloseNotifierType, Bound(this, &Plugin::__docClosingCB)));
    dispatcher->registerNotifier(
        hdi::core::Notifier(hdi::core::DocumentOpenedNotifierType, Bound(this, &Plugin::__docOpenedCB)));
    dispatcher->registerNotifier(
        hdi::core::Notifier(hdi::core::DocumentChangedNotifierType, Bound(this, &Plugin::__docChangedCB)));
}

void Plugin::postStartup() {
    // The hand-off lasts through one start-up of the host only.
    vx::toolSet::clearBaseTool();
    if (myAbout) myAbout->postStartup();
    if (myPrefs) myPrefs->postStartup();
    buildPanel();
}

void Plugin::preShutdown() {
    if (myAbout) myAbout->preShutdown();
    if (myPrefs) myPrefs->preShutdown();
}

void Plugin::shutdown() {
    if (myAbout) myAbout->shutdown();
    if (myPrefs) myPrefs->shutdown();
    trackPanel.destroy();
    panelMenuItem.destroy();
    spareMenuGroup.destroy();
    plugin->dispatcher()->unregisterAnnotator(annotator);
    annotator.destroy();
    turnoutTool.destroy();
    crossoverTool.destroy();
    curveTool.destroy();
    stubTool.destroy();
    lineTool.destroy();
    selectedTool.destroy();

    // Cleared as well as deleted: a callback that still arrives finds them gone, not dangling.
    delete myAbout;
    myAbout = nullptr;
    delete myPrefs;
    myPrefs = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The Tool Palettes item and the document notifiers

void Plugin::__docPanelMenuItemCB() { trackPanel.setVisible(!trackPanel.visible()); }

void Plugin::__updateMenuItemsCB() { panelMenuItem.setChecked(trackPanel.visible()); }

void Plugin::__docOpenedCB() {
    if (!myPrefs) return;
    myPrefs->getDocPrefs();
    updatePanel();
}

void Plugin::__docChangedCB() {
    if (!myPrefs) return;
    myPrefs->getDocPrefs();
    updatePanel();
}

void Plugin::__docClosingCB() {}

}  // namespace panel
