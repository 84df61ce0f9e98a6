// The track tools plug-in object: the one instance the set-up hooks make, which owns every
// framework object of the plug-in (tools, cursors, annotator, menu item, panel and its widgets)
// and forwards the host's life cycle to the preferences and the About box.
#pragma once

#include <cstdint>

#include "hdi/core/Annotator.h"
#include "hdi/core/Checkbox.h"
#include "hdi/core/ComboBox.h"
#include "hdi/core/Cursor.h"
#include "hdi/core/Flyout.h"
#include "hdi/core/Label.h"
#include "hdi/core/Menu.h"
#include "hdi/core/Panel.h"
#include "hdi/core/Plugin.h"
#include "hdi/core/Tool.h"

namespace vx {
class About;
class vxPrefs;
}  // namespace vx

// The family-base objects of this plug-in: made by the plug-in object's constructor, deleted and
// cleared at shutdown, so whatever runs later finds them null.
extern vx::About* myAbout;
extern vx::vxPrefs* myPrefs;

namespace panel {

class Plugin {
public:
    // The single instance, null before create and after destroy.
    static Plugin* __instance;

    static Plugin* create(hdi::core::Plugin* framework);
    static Plugin* instance();
    static void destroy();

    explicit Plugin(hdi::core::Plugin* framework);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // --- The host's life cycle.
    void startup();
    void postStartup();
    void preShutdown();
    void shutdown();

    // --- The Tool Palettes item and the document notifiers.
    void __docPanelMenuItemCB();
    void __updateMenuItemsCB();
    void __docOpenedCB();
    void __docChangedCB();
    void __docClosingCB();

    // --- Tools, keys, diameter commands, cursor and annotation (the drag road).
    void __toolSelectedCB();
    void __toolMouseMoveCB();
    void __toolMouseDownCB();
    void __toolDragCB();
    void __toolMouseUpCB();
    void __increaseDiamCB();
    void __decreaseDiamCB();
    void __annoDrawCB();
    void __key4downCB();
    void __key5downCB();
    void __key6downCB();
    void __key8downCB();
    void __keyLeftCB();
    void __keyRightCB();
    void __keyUpCB();
    void __keyDownCB();
    void AdjustCursor();
    void goTPTool();
    void __pnlAddKeypressMonitors();
    void __pnlRemoveKeypressMonitors();
    // Registered with nothing.
    void __toolDrawInputCB();

    // --- The track panel.
    // The panel steps of postStartup: the panel, its flyout and widgets, built once.
    void buildPanel();
    // The five settings in use into their fields.
    void updatePanel();
    void __pnlTurnoutNoChangedCB();
    void __pnlScaleChangedCB();
    void __pnlRadiusChangedCB();
    void __dPanelCurvatureChangedCB();
    void __pnlTrackCtrChangedCB();
    void __dFlyoutSetDefaultsCB();
    void __dPanelDefaultsBtnCB();
    void __dPanelTurnoutsLabelClickCB();
    void __dPanelScaleLabelClickCB();
    void __dPanelTCtrLabelClickCB();
    void __dPanelRadiusLabelClickCB();
    void __dPanelCurvatureLabelClickCB();
    // Registered with nothing: the panel has no easement control.
    void __pnlEasementChkChangedCB();

    hdi::core::Plugin* plugin = nullptr;  // the framework's object; not owned
    hdi::core::MenuGroup spareMenuGroup;  // never built
    hdi::core::MenuItem panelMenuItem;
    hdi::core::Flyout flyoutMenu;
    hdi::core::Panel trackPanel;

    hdi::core::Label turnoutLabel;
    hdi::core::ComboBox turnoutCombo;
    hdi::core::Label scaleLabel;
    hdi::core::ComboBox scaleCombo;
    hdi::core::Checkbox spareCheckbox;  // never built
    hdi::core::Label radiusLabel;
    hdi::core::ComboBox radiusCombo;
    hdi::core::Checkbox easementCheckbox;  // never built
    hdi::core::Label gaugeLabel;
    hdi::core::ComboBox gaugeCombo;
    hdi::core::Label spareLabel;  // never built
    hdi::core::ComboBox curvatureCombo;
    hdi::core::Label curvatureLabel;

    // Tool cursors: image 16000 + 2t + 10k, t the tool (Turnout, Crossover, Curve, Stub, Line),
    // k what lies under the cursor (nothing, a segment, an anchor).
    hdi::core::Cursor turnoutCursor;
    hdi::core::Cursor turnoutSegmentCursor;
    hdi::core::Cursor turnoutAnchorCursor;
    hdi::core::Cursor crossoverCursor;
    hdi::core::Cursor crossoverSegmentCursor;
    hdi::core::Cursor crossoverAnchorCursor;
    hdi::core::Cursor curveCursor;
    hdi::core::Cursor curveSegmentCursor;
    hdi::core::Cursor curveAnchorCursor;
    hdi::core::Cursor stubCursor;
    hdi::core::Cursor stubSegmentCursor;
    hdi::core::Cursor stubAnchorCursor;
    hdi::core::Cursor lineCursor;
    hdi::core::Cursor lineSegmentCursor;
    hdi::core::Cursor lineAnchorCursor;
    hdi::core::Cursor dragCursor;  // shown while the mouse is pressed

    hdi::core::Tool turnoutTool;
    hdi::core::Tool crossoverTool;
    hdi::core::Tool curveTool;
    hdi::core::Tool stubTool;
    hdi::core::Tool lineTool;
    hdi::core::Tool selectedTool;  // the current tool as last taken by the drag road; empty until then

    std::int16_t turnoutToolNumber = -2;
    std::int16_t crossoverToolNumber = -2;
    std::int16_t curveToolNumber = -2;
    std::int16_t stubToolNumber = -2;
    std::int16_t lineToolNumber = -2;
    // The tool last selected; the Turnout Tool's number from start-up until the user selects one.
    std::int16_t selectedToolNumber = -2;

    hdi::core::Annotator annotator;

    std::uint32_t key4MonitorId = 0;
    std::uint32_t key5MonitorId = 0;
    std::uint32_t key6MonitorId = 0;
    std::uint32_t key8MonitorId = 0;
    std::uint32_t leftKeyMonitorId = 0;
    std::uint32_t rightKeyMonitorId = 0;
    std::uint32_t upKeyMonitorId = 0;
    std::uint32_t downKeyMonitorId = 0;
};

}  // namespace panel
