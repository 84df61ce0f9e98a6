// The track panel: its widgets and lists, the reading and checking of each field, the flyout
// menu, the "Defaults" button and the label clicks.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "hdi/core/Alerts.h"
#include "hdi/core/Button.h"
#include "hdi/core/Callback.h"
#include "hdi/core/Geometry.h"
#include "panel/FieldValue.h"
#include "panel/Plugin.h"
#include "vx/NumberText.h"
#include "vx/SettingLimits.h"
#include "vx/vxBasePrefs.h"
#include "vx/vxPrefs.h"
#include "vxGlobals.h"

namespace panel {

namespace {

using Bound = hdi::core::__Callback<Plugin>;
using hdi::core::ListEntry;
using hdi::core::Point;

// The title and the two icon numbers are passed straight to the panel's constructor in buildPanel,
// light icon first, dark icon second.
constexpr const char* kPanelTitle = "Railwright Tools";
constexpr double kPanelHeight = 82;
constexpr std::int16_t kLightIcon = 16600;
constexpr std::int16_t kDarkIcon = 16604;

// One list entry: the id the list gives the item, the text shown in the field, and the value that
// text reads as.
struct Entry {
    const char* id;
    const char* text;
    double value;  // what the entry stands for
};

// The same four numbers that the 4, 5, 6 and 8 keys set while a turnout or crossover is dragged.
constexpr Entry kTurnoutEntries[] = {
    {"NO_4_TURNOUT_ID", "4", 4},
    {"NO_5_TURNOUT_ID", "5", 5},
    {"NO_6_TURNOUT_ID", "6", 6},
    {"NO_8_TURNOUT_ID", "8", 8},
};

// Every value lies inside the scale limit (above 0, at most 8), from 0.0625 for "1/16" up to 4.
constexpr Entry kScaleEntries[] = {
    {"SCALE_1_ID", "1/16", 0.0625}, {"SCALE_2_ID", "1/8", 0.125},   {"SCALE_3_ID", "3/16", 0.1875},
    {"SCALE_4_ID", "1/4", 0.25},    {"SCALE_5_ID", "5/16", 0.3125}, {"SCALE_6_ID", "3/8", 0.375},
    {"SCALE_7_ID", "7/16", 0.4375}, {"SCALE_8_ID", "1/2", 0.5},     {"SCALE_9_ID", "5/8", 0.625},
    {"SCALE_10_ID", "3/4", 0.75},   {"SCALE_11_ID", "7/8", 0.875},  {"SCALE_12_ID", "1", 1},
    {"SCALE_13_ID", "1.5", 1.5},    {"SCALE_14_ID", "2", 2},        {"SCALE_15_ID", "3", 3},
    {"SCALE_16_ID", "4", 4},
};

// Also the names the gauge field recognises when typed, tested in this order.
constexpr Entry kGaugeEntries[] = {
    {"SCALE_1_ID", "Z", 1.0},  {"SCALE_2_ID", "N", 1.1875}, {"SCALE_3_ID", "HO", 2.0},   {"SCALE_4_ID", "S", 2.8125},
    {"SCALE_5_ID", "O", 3.75}, {"SCALE_6_ID", "G", 9.0},    {"SCALE_7_ID", "O27a", 4.5}, {"SCALE_8_ID", "O27b", 6.0},
};

// In the first thirteen entries the number in parentheses is twice the radius, for example 2 ×
// 13.5 = 27. The plain entries 18, 24, 30 and 36 repeat those values under other ids.
constexpr Entry kRadiusEntries[] = {
    {"RADIUS_)22_ID", "11 (22)", 11},     {"RADIUS_O27_ID", "13.5 (27)", 13.5}, {"RADIUS_O31_ID", "15.5 (31)", 15.5},
    {"RADIUS_O36_ID", "18 (36)", 18},     {"RADIUS_O42_ID", "21 (42)", 21},     {"RADIUS_O45_ID", "22.5 (45)", 22.5},
    {"RADIUS_O48_ID", "24 (48)", 24},     {"RADIUS_O54_ID", "27 (54)", 27},     {"RADIUS_O60_ID", "30 (60)", 30},
    {"RADIUS_O72_ID", "36 (72)", 36},     {"RADIUS_O81_ID", "40.5 (81)", 40.5}, {"RADIUS_O90_ID", "45 (90)", 45},
    {"RADIUS_O99_ID", "49.5 (99)", 49.5}, {"RADIUS_12_ID", "12", 12},           {"RADIUS_15_ID", "15", 15},
    {"RADIUS_18_ID", "18", 18},           {"RADIUS_24_ID", "24", 24},           {"RADIUS_30_ID", "30", 30},
    {"RADIUS_36_ID", "36", 36},           {"RADIUS_42_ID", "42", 42},           {"RADIUS_48_ID", "48", 48},
    {"RADIUS_54_ID", "54", 54},           {"RADIUS_60_ID", "60", 60},           {"RADIUS_66_ID", "66", 66},
    {"RADIUS_72_ID", "72", 72},           {"RADIUS_84_ID", "84", 84},           {"RADIUS_96_ID", "96", 96},
};

// The number in parentheses is how many slices of that size make 180 degrees, for example 180 /
// 22.5 = 8. Every value lies inside the curvature limit of 1 to 90.
constexpr Entry kCurvatureEntries[] = {
    {"SLICE_24_ID", "7.5 (24)", 7.5}, {"SLICE_16_ID", "11.25 (16)", 11.25}, {"SLICE_12_ID", "15 (12)", 15},
    {"SLICE_8_ID", "22.5 (8)", 22.5}, {"SLICE_6_ID", "30 (6)", 30},         {"SLICE_4_ID", "45 (4)", 45},
    {"SLICE_3_ID", "60 (3)", 60},     {"SLICE_2_ID", "90 (2)", 90},
};

// __dFlyoutSetDefaultsCB matches these id strings, so an id changed here must change there too.
// Any id it does not know only beeps.
constexpr const char* kFlyoutItems[][2] = {
    {"1", "Set as document defaults"}, {"2", "Restore document defaults"}, {"3", "Save as plugin defaults"},
    {"4", "Restore plugin defaults"},  {"5", "Show/Hide annotations"},
};

constexpr const char* kTurnoutMessage = "You must enter a valid turnout number between 2 and 20";
constexpr const char* kScaleMessage = "You must enter a valid scale greater than zero and no more than 8";
constexpr const char* kRadiusMessage = "You must enter a valid radius between 1 and 1200";
constexpr const char* kCurvatureMessage = "You must enter a valid curvature between 1 and 90";
// Shown when a typed gauge reads as a number but falls outside the gauge limit.
constexpr const char* kGaugeMessage = "Oh oh, couldn't resolve the fraction in track centers";
constexpr const char* kEasementMessage = "oh oh, can't read the state of the easement checkbox";

// Each list entry carries the whole part of its value as user data; nothing reads it.
template <std::size_t N>
std::vector<ListEntry> entryList(const Entry (&entries)[N]) {
    std::vector<ListEntry> list;
    list.reserve(N);
    for (const Entry& e : entries) {
        // The cast truncates toward zero, so "13.5 (27)" carries 13, "11.25 (16)" carries 11, and
        // every scale entry below 1 carries 0.
        void* wholePart = reinterpret_cast<void*>(static_cast<std::intptr_t>(e.value));
        list.emplace_back(e.id, e.text, wholePart, true);
    }
    return list;
}

// One row of the panel: a clickable label and its combo box.
struct Row {
    const char* labelText;
    Point labelAt;
    double labelWidth;
    // The combo's text when it is built, shown until updatePanel writes the setting in use.
    const char* initialText;
    Point comboAt;
    double comboWidth;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building and refreshing

void Plugin::buildPanel() {
    trackPanel = hdi::core::Panel(kPanelTitle, hdi::core::Size(hdi::core::Panel::typicalWidth, kPanelHeight), false,
                                  false, kLightIcon, kDarkIcon);

    // Each flyout item carries no user data. The entries and their callback are set up before
    // setFlyoutMenu attaches the menu at the end.
    for (const auto& [id, text] : kFlyoutItems) flyoutMenu.pushEntry(ListEntry(id, text, nullptr, true));
    // One callback serves all five items, and it tells them apart by the selected id.
    flyoutMenu.setSelectionMadeCallback(Bound(this, &Plugin::__dFlyoutSetDefaultsCB));

    // Each row adds its label first and then its combo box, each bound to this plug-in object. The
    // label's click callback is attached later, once every row exists.
    const auto addRow = [this](const Row& row, hdi::core::Label& label, hdi::core::ComboBox& combo,
                               const std::vector<ListEntry>& entries, void (Plugin::*changed)()) {
        label = hdi::core::Label(row.labelAt, row.labelText, row.labelWidth);
        trackPanel.addWidget(label);
        combo = hdi::core::ComboBox::ComboBoxWithValue(row.comboAt, row.comboWidth, entries, row.initialText);
        combo.setAlignment(hdi::core::CenterAlignment);
        combo.setValueChangedCallback(Bound(this, changed));
        trackPanel.addWidget(combo);
    };
    // The left column holds turnout, scale and gauge at y 6, 30 and 54. The right column holds
    // radius and curvature, and the Defaults button sits in its third row at y 54.
    addRow({"Turnouts:", Point(6, 9), 52, "6", Point(54, 6), 56}, turnoutLabel, turnoutCombo,
           entryList(kTurnoutEntries), &Plugin::__pnlTurnoutNoChangedCB);
    addRow({"Scale:", Point(6, 33), 50, "1/4", Point(46, 30), 64}, scaleLabel, scaleCombo, entryList(kScaleEntries),
           &Plugin::__pnlScaleChangedCB);
    // The gauge field feeds vxg.trackCenters through __pnlTrackCtrChangedCB.
    addRow({"Gauge:", Point(6, 57), 50, "2.0", Point(46, 54), 74}, gaugeLabel, gaugeCombo, entryList(kGaugeEntries),
           &Plugin::__pnlTrackCtrChangedCB);
    addRow({"Radius:", Point(114, 8), 50, "30", Point(152, 6), 74}, radiusLabel, radiusCombo, entryList(kRadiusEntries),
           &Plugin::__pnlRadiusChangedCB);
    addRow({"Curv.:", Point(114, 33), 50, "90", Point(152, 30), 74}, curvatureLabel, curvatureCombo,
           entryList(kCurvatureEntries), &Plugin::__dPanelCurvatureChangedCB);

    {
        // The handle goes at the end of the block; the button stays in the panel.
        hdi::core::Button defaults(Point(152, 54), "Defaults", 74);
        defaults.setClickCallback(Bound(this, &Plugin::__dPanelDefaultsBtnCB));
        trackPanel.addWidget(defaults);
    }

    turnoutLabel.setClickCallback(Bound(this, &Plugin::__dPanelTurnoutsLabelClickCB));
    scaleLabel.setClickCallback(Bound(this, &Plugin::__dPanelScaleLabelClickCB));
    gaugeLabel.setClickCallback(Bound(this, &Plugin::__dPanelTCtrLabelClickCB));
    radiusLabel.setClickCallback(Bound(this, &Plugin::__dPanelRadiusLabelClickCB));
    curvatureLabel.setClickCallback(Bound(this, &Plugin::__dPanelCurvatureLabelClickCB));

    trackPanel.setFlyoutMenu(flyoutMenu);
}

// Each field gets its setting in formatAsFraction's form. fieldValue also reads the dashed mixed
// number, so a field read back unchanged keeps its value, for example "6-1/2" reads as 6.5.
void Plugin::updatePanel() {
    turnoutCombo.setCurrentValue(vx::formatAsFraction(vxg.turnoutNumber));
    scaleCombo.setCurrentValue(vx::formatAsFraction(vxg.planScale));
    radiusCombo.setCurrentValue(vx::formatAsFraction(vxg.curveRadius));
    gaugeCombo.setCurrentValue(vx::formatAsFraction(vxg.trackCenters));
    curvatureCombo.setCurrentValue(vx::formatAsFraction(vxg.sliceDegrees));
}

// ---------------------------------------------------------------------------------------------
// The fields

void Plugin::__pnlTurnoutNoChangedCB() {
    double value = 0;
    // Text that cannot be read, such as a zero denominator, only drops focus and leaves the
    // setting as it was.
    if (!fieldValue(turnoutCombo.text(), value)) {
        turnoutCombo.blur();
    } else if (vx::accepts::turnout(value)) {
        // The keys and diameter commands step only turnoutNumber, so panelTurnout keeps the value
        // last typed or chosen here.
        vxg.panelTurnout = value;
        vxg.turnoutNumber = value;
        turnoutCombo.blur();
    } else {
        // For an out-of-range number such as 25, the setting and the text stay as they are and
        // focus stays in the field for another try.
        hdi::core::alerts::error(kTurnoutMessage);
        turnoutCombo.focus();
    }
}

void Plugin::__pnlScaleChangedCB() {
    double value = 0;
    if (!fieldValue(scaleCombo.text(), value)) {
        scaleCombo.blur();
    } else if (vx::accepts::scale(value)) {
        vxg.planScale = value;
        scaleCombo.blur();
    } else {
        hdi::core::alerts::error(kScaleMessage);
        scaleCombo.focus();
    }
}

void Plugin::__pnlRadiusChangedCB() {
    double value = 0;
    if (!fieldValue(radiusCombo.text(), value)) {
        radiusCombo.blur();
    } else if (vx::accepts::radius(value)) {
        // As with turnouts, only curveRadius is stepped during a drag, and panelRadius keeps the
        // field's value.
        vxg.panelRadius = value;
        vxg.curveRadius = value;
        radiusCombo.blur();
    } else {
        hdi::core::alerts::error(kRadiusMessage);
        radiusCombo.focus();
    }
}

void Plugin::__dPanelCurvatureChangedCB() {
    double value = 0;
    if (!fieldValue(curvatureCombo.text(), value)) {
        curvatureCombo.blur();
    } else if (vx::accepts::curvature(value)) {
        // sliceDegrees also caps the right-arrow slice count, since (count + 1) × degrees must
        // stay at or below 360. At 90 degrees that allows at most 4 slices.
        vxg.sliceDegrees = value;
        // "7.5 (24)" chosen from the list leaves only its number.
        curvatureCombo.setText(vx::formatNumber(value, -1));
        curvatureCombo.blur();
    } else {
        hdi::core::alerts::error(kCurvatureMessage);
        // Unlike the other fields, an out-of-range curvature such as 120 resets both the setting
        // and the text to 90.
        vxg.sliceDegrees = 90;
        curvatureCombo.setText("90");
        curvatureCombo.focus();
    }
}

void Plugin::__pnlTrackCtrChangedCB() {
    const std::string text = gaugeCombo.text();
    // Names are compared against the whole text, case included, and the first match wins. A match
    // sets the value without a limit check and returns without dropping focus: "S" gives 2.8125.
    for (const Entry& gauge : kGaugeEntries) {
        if (text != gauge.text) continue;
        vxg.trackCenters = gauge.value;
        gaugeCombo.setText(vx::formatNumber(gauge.value, -1));
        return;
    }

    double value = 0;
    if (!fieldValue(text, value)) {
        gaugeCombo.blur();
        return;
    }
    // The gauge limit is above 0 and below 25.
    if (vx::accepts::gauge(value)) {
        // trackCenters is also the radius step of the up and down keys. With a gauge of 2.0, a
        // radius of 30 goes to 32.
        vxg.trackCenters = value;
        std::cout << "Gauge calculated from fractionValue function: " << value << std::endl;
    } else {
        hdi::core::alerts::error(kGaugeMessage);
        // An out-of-range number such as 30 puts the text back to the gauge in use, which stays
        // unchanged.
        gaugeCombo.setText(vx::formatNumber(vxg.trackCenters, -1));
    }
    gaugeCombo.blur();
}

void Plugin::__pnlEasementChkChangedCB() {
    // Any state other than on or off leaves easement off and shows a message.
    switch (easementCheckbox.state()) {
        case hdi::core::Checkbox::OnState: vxg.easement = true; break;
        case hdi::core::Checkbox::OffState: vxg.easement = false; break;
        default:
            vxg.easement = false;
            hdi::core::alerts::message(kEasementMessage);
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// The flyout menu, the "Defaults" button and the labels

void Plugin::__dFlyoutSetDefaultsCB() {
    const std::string id = flyoutMenu.currentID();
    // Through the base's table, as every other caller of the plug-in defaults reaches them.
    vx::vxBasePrefs* base = myPrefs;
    // Items 1 and 2 need the derived preferences object for the document defaults. Items 3 and 4
    // go through the base pointer, and the calls dispatch to vxPrefs' overrides.
    if (id == "1") {
        if (myPrefs) myPrefs->setDocPrefs();
    } else if (id == "2") {
        // If the preferences are gone after shutdown, the restore items return before updatePanel,
        // so the fields keep their text.
        if (!myPrefs) return;
        myPrefs->getDocPrefs();
        updatePanel();
    } else if (id == "3") {
        if (base) base->setPrefs();
    } else if (id == "4") {
        if (!base) return;
        base->getPrefs();
        updatePanel();
    } else if (id == "5") {
        // The new setting takes effect at the next mouse-down, which activates the annotator only
        // while showAnnotations is true.
        vxg.showAnnotations = !vxg.showAnnotations;
    } else {
        hdi::core::alerts::beep();
    }
}

void Plugin::__dPanelDefaultsBtnCB() {
    // Does the same as flyout item 2: the current document's defaults go into the record, then
    // into the fields.
    if (!myPrefs) return;
    myPrefs->getDocPrefs();
    updatePanel();
}

// Each label click moves the keyboard focus to the combo box in its row.
void Plugin::__dPanelTurnoutsLabelClickCB() { turnoutCombo.focus(); }
void Plugin::__dPanelScaleLabelClickCB() { scaleCombo.focus(); }
void Plugin::__dPanelTCtrLabelClickCB() { gaugeCombo.focus(); }
void Plugin::__dPanelRadiusLabelClickCB() { radiusCombo.focus(); }
void Plugin::__dPanelCurvatureLabelClickCB() { curvatureCombo.focus(); }

}  // namespace panel
