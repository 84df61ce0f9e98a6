// The track panel as the user meets it: its window, widgets and lists, the initial texts, what
// choosing each list entry stores, the flyout menu's five items (and an unknown one), the
// "Defaults" button and the label clicks.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "LoadedPluginFixture.h"
#include "hdi/core/Checkbox.h"
#include "hdi/core/ComboBox.h"
#include "host/Dictionary.h"
#include "host/Document.h"

namespace plugin_test {
namespace {

using Panel = LoadedPluginTest;

// The document's entry as its five reals in the order scale, gauge, turnout, radius, curvature;
// empty when it has none.
std::vector<double> entryValues(const host::Document& d) {
    // std::get throws if the entry is not a dictionary or a key does not hold a float, and at()
    // throws for a missing key. A malformed entry fails the test rather than reading as empty.
    const auto& entries = d.dictionary()->entries;
    const auto at = entries.find("vxRailwrightDict");
    if (at == entries.end()) return {};
    // The floats widen to double exactly, so values such as 0.1875 or 2.8125 compare equal to the
    // doubles in the expectations.
    const auto& e = std::get<host::DictionaryPtr>(at->second)->entries;
    std::vector<double> values;
    for (const char* key : {"scale", "gauge", "turnout", "radius", "curvature"})
        values.push_back(std::get<float>(e.at(key)));
    return values;
}

// Replaces any entry already in the document's dictionary with a fresh one holding all five keys
// as floats.
void putEntry(host::Document& d, float scale, float gauge, float turnout, float radius, float curvature) {
    host::DictionaryPtr e = host::Dictionary::make();
    e->entries = {
        {"scale", scale}, {"gauge", gauge}, {"turnout", turnout}, {"radius", radius}, {"curvature", curvature}};
    d.dictionary()->entries["vxRailwrightDict"] = e;
}

// A number key of the preference file as last saved; NaN when missing.
double savedKey(const std::string& prefsText, const std::string& key) {
    // Finds the first `"key":number` in the saved text; a missing key gives NaN. Since NaN
    // compares unequal to everything, EXPECT_EQ on a missing key fails.
    std::smatch m;
    return std::regex_search(prefsText, m, std::regex("\"" + key + "\":([-0-9.e+]+)")) ? std::stod(m[1]) : std::nan("");
}

TEST_F(Panel, TheWindowIsFixedInSizeWithItsTitleAndIcons) {
    start();
    const host::UiWindow* w = panelWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, host::WindowKind::Panel);
    EXPECT_EQ(w->size, hdi::core::Size(240, 82));
    EXPECT_FALSE(w->resizableHorizontally);
    EXPECT_FALSE(w->resizableVertically);
    EXPECT_EQ(w->lightIconID, 16600);
    EXPECT_EQ(w->darkIconID, 16604);
    EXPECT_EQ(w->owner, "RailwrightTools");
}

// The widgets come back in creation order, each label before its combo box, with the Defaults
// button last. Combo boxes must be centred and have a value-changed callback. Labels and the
// button need a click callback.
TEST_F(Panel, TheWidgetsStandAtTheirPlacesWithTheirWidths) {
    start();
    struct Placed {
        host::WidgetKind kind;
        const char* text;
        double x, y, width;
    };
    using K = host::WidgetKind;
    // The texts are the initial ones, such as "2.0" for the gauge, which a refresh later rewrites
    // as "2".
    const Placed expected[] = {
        {K::Label, "Turnouts:", 6, 9, 52}, {K::ComboBox, "6", 54, 6, 56},        {K::Label, "Scale:", 6, 33, 50},
        {K::ComboBox, "1/4", 46, 30, 64},  {K::Label, "Gauge:", 6, 57, 50},      {K::ComboBox, "2.0", 46, 54, 74},
        {K::Label, "Radius:", 114, 8, 50}, {K::ComboBox, "30", 152, 6, 74},      {K::Label, "Curv.:", 114, 33, 50},
        {K::ComboBox, "90", 152, 30, 74},  {K::Button, "Defaults", 152, 54, 74},
    };
    const auto widgets = ui().widgetsOf(*panelWindow());
    ASSERT_EQ(widgets.size(), std::size(expected));
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(widgets[i]->kind, expected[i].kind);
        EXPECT_EQ(widgets[i]->text, expected[i].text);
        EXPECT_EQ(widgets[i]->frame.origin, hdi::core::Point(expected[i].x, expected[i].y));
        EXPECT_EQ(widgets[i]->frame.size.width, expected[i].width);
        if (expected[i].kind == K::ComboBox) {
            EXPECT_EQ(widgets[i]->alignment, hdi::core::CenterAlignment);
        }
        EXPECT_TRUE(expected[i].kind == K::ComboBox ? bool(widgets[i]->onValueChanged) : bool(widgets[i]->onClick));
    }
}

// The preference file is read at start-up, as turnoutNumber 8 shows, yet the fields keep their
// built-in texts. Nothing has refreshed the panel yet.
TEST_F(Panel, TheInitialTextsStandUntilTheFirstRefreshWhateverThePreferencesHold) {
    putPrefsFile(
        "{\"Prefs\":{\"autoVCheck\":false,\"turnout\":8,\"scale\":0.5,\"gauge\":3,\"radius\":40,\"curvature\":45}}");
    start();
    EXPECT_EQ(vxg.turnoutNumber, 8.0);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"6", "1/4", "2.0", "30", "90"}));
}

// Identifiers and texts of a list, as "ID=text".
std::vector<std::string> listOf(const host::UiWidget* combo) {
    // Besides collecting the pairs, every entry of the list must be enabled.
    std::vector<std::string> out;
    for (const hdi::core::ListEntry& e : combo->entries) {
        EXPECT_TRUE(e.enabled());
        out.push_back(e.id() + "=" + e.text());
    }
    return out;
}

TEST_F(Panel, EachComboBoxHasItsOwnListOfEntries) {
    start();
    EXPECT_EQ(listOf(widget(kTurnoutCombo)), (std::vector<std::string>{"NO_4_TURNOUT_ID=4", "NO_5_TURNOUT_ID=5",
                                                                       "NO_6_TURNOUT_ID=6", "NO_8_TURNOUT_ID=8"}));
    EXPECT_EQ(listOf(widget(kScaleCombo)),
              (std::vector<std::string>{"SCALE_1_ID=1/16", "SCALE_2_ID=1/8", "SCALE_3_ID=3/16", "SCALE_4_ID=1/4",
                                        "SCALE_5_ID=5/16", "SCALE_6_ID=3/8", "SCALE_7_ID=7/16", "SCALE_8_ID=1/2",
                                        "SCALE_9_ID=5/8", "SCALE_10_ID=3/4", "SCALE_11_ID=7/8", "SCALE_12_ID=1",
                                        "SCALE_13_ID=1.5", "SCALE_14_ID=2", "SCALE_15_ID=3", "SCALE_16_ID=4"}));
    EXPECT_EQ(listOf(widget(kGaugeCombo)),
              (std::vector<std::string>{"SCALE_1_ID=Z", "SCALE_2_ID=N", "SCALE_3_ID=HO", "SCALE_4_ID=S", "SCALE_5_ID=O",
                                        "SCALE_6_ID=G", "SCALE_7_ID=O27a", "SCALE_8_ID=O27b"}));
    EXPECT_EQ(
        listOf(widget(kRadiusCombo)),
        (std::vector<std::string>{
            "RADIUS_)22_ID=11 (22)",   "RADIUS_O27_ID=13.5 (27)", "RADIUS_O31_ID=15.5 (31)", "RADIUS_O36_ID=18 (36)",
            "RADIUS_O42_ID=21 (42)",   "RADIUS_O45_ID=22.5 (45)", "RADIUS_O48_ID=24 (48)",   "RADIUS_O54_ID=27 (54)",
            "RADIUS_O60_ID=30 (60)",   "RADIUS_O72_ID=36 (72)",   "RADIUS_O81_ID=40.5 (81)", "RADIUS_O90_ID=45 (90)",
            "RADIUS_O99_ID=49.5 (99)", "RADIUS_12_ID=12",         "RADIUS_15_ID=15",         "RADIUS_18_ID=18",
            "RADIUS_24_ID=24",         "RADIUS_30_ID=30",         "RADIUS_36_ID=36",         "RADIUS_42_ID=42",
            "RADIUS_48_ID=48",         "RADIUS_54_ID=54",         "RADIUS_60_ID=60",         "RADIUS_66_ID=66",
            "RADIUS_72_ID=72",         "RADIUS_84_ID=84",         "RADIUS_96_ID=96"}));
    EXPECT_EQ(listOf(widget(kCurvatureCombo)),
              (std::vector<std::string>{"SLICE_24_ID=7.5 (24)", "SLICE_16_ID=11.25 (16)", "SLICE_12_ID=15 (12)",
                                        "SLICE_8_ID=22.5 (8)", "SLICE_6_ID=30 (6)", "SLICE_4_ID=45 (4)",
                                        "SLICE_3_ID=60 (3)", "SLICE_2_ID=90 (2)"}));
    // The user data is the whole part of what the entry stands for.
    EXPECT_EQ(widget(kScaleCombo)->entries[0].userData(), nullptr);
    // The user data holds the whole part of the entry's value. "13.5 (27)" holds 13 and the gauge
    // "S" (2.8125) holds 2. The scale entry "1/16" has whole part 0, which reads as a null
    // pointer.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(widget(kRadiusCombo)->entries[1].userData()), 13);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(widget(kGaugeCombo)->entries[3].userData()), 2);
}

// Choosing each entry stores what it stands for.
TEST_F(Panel, ChoosingEveryEntryStoresWhatItStandsFor) {
    // Each record member is set to -1 before every choice, so a choice that stores nothing, or
    // stores into another member, fails. Radius choices are checked against curveRadius and
    // turnout choices against turnoutNumber.
    start();
    struct Field {
        int combo;
        double* record;
        std::vector<double> standsFor;  // in list order
    };
    const Field fields[] = {
        {kTurnoutCombo, &vxg.turnoutNumber, {4, 5, 6, 8}},
        {kScaleCombo,
         &vxg.planScale,
         {0.0625, 0.125, 0.1875, 0.25, 0.3125, 0.375, 0.4375, 0.5, 0.625, 0.75, 0.875, 1, 1.5, 2, 3, 4}},
        {kGaugeCombo, &vxg.trackCenters, {1.0, 1.1875, 2.0, 2.8125, 3.75, 9.0, 4.5, 6.0}},
        {kRadiusCombo, &vxg.curveRadius, {11, 13.5, 15.5, 18, 21, 22.5, 24, 27, 30, 36, 40.5, 45, 49.5, 12,
                                          15, 18,   24,   30, 36, 42,   48, 54, 60, 66, 72,   84, 96}},
        {kCurvatureCombo, &vxg.sliceDegrees, {7.5, 11.25, 15, 22.5, 30, 45, 60, 90}},
    };
    for (const Field& f : fields) {
        const std::vector<hdi::core::ListEntry> entries = widget(f.combo)->entries;
        // A list whose length differs from the table stops the test before the entries are indexed
        // against standsFor.
        ASSERT_EQ(entries.size(), f.standsFor.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i].text());
            *f.record = -1;
            choose(f.combo, entries[i].text());
            EXPECT_EQ(*f.record, f.standsFor[i]);
        }
    }
    EXPECT_TRUE(alertLines().empty());
}

// A radius entry keeps its full text and gives the focus to the panel. A curvature entry's text
// drops the parenthesised count. A gauge name is replaced by its number while its field keeps the
// focus.
TEST_F(Panel, TheListEntriesWithANumberInParentheses) {
    start();
    vxg.panelRadius = vxg.curveRadius = 30;
    choose(kRadiusCombo, "11 (22)");
    EXPECT_EQ(vxg.panelRadius, 11.0);
    EXPECT_EQ(vxg.curveRadius, 11.0);
    EXPECT_EQ(text(kRadiusCombo), "11 (22)");
    EXPECT_TRUE(panelHasFocus());

    choose(kCurvatureCombo, "7.5 (24)");
    EXPECT_EQ(vxg.sliceDegrees, 7.5);
    EXPECT_EQ(text(kCurvatureCombo), "7.5");

    choose(kGaugeCombo, "N");
    EXPECT_EQ(vxg.trackCenters, 1.1875);
    EXPECT_EQ(text(kGaugeCombo), "1.1875");
    EXPECT_TRUE(hasFocus(kGaugeCombo));  // a gauge name leaves the focus where it is
}

TEST_F(Panel, EachLabelGivesItsRowsFieldTheFocus) {
    start();
    const std::pair<const char*, int> rows[] = {{"Turnouts:", kTurnoutCombo},
                                                {"Scale:", kScaleCombo},
                                                {"Gauge:", kGaugeCombo},
                                                {"Radius:", kRadiusCombo},
                                                {"Curv.:", kCurvatureCombo}};
    // Clicking a label must move the focus to the combo box of its row.
    for (const auto& [label, field] : rows) {
        ASSERT_TRUE(ui().perform(kPanel, host::UiAction::click(label)));
        EXPECT_TRUE(hasFocus(field)) << label;
    }
}

// --- The flyout menu and the "Defaults" button ------------------------------------------------

TEST_F(Panel, TheFlyoutMenuHasItsFiveItems) {
    // The five items have identifiers "1" to "5", no user data, and are all enabled.
    start();
    const host::UiFlyout* menu = ui().flyoutOf(*panelWindow());
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> items;
    for (const hdi::core::ListEntry& e : menu->entries) {
        EXPECT_EQ(e.userData(), nullptr);
        EXPECT_TRUE(e.enabled());
        items.push_back(e.id() + "=" + e.text());
    }
    EXPECT_EQ(items, (std::vector<std::string>{"1=Set as document defaults", "2=Restore document defaults",
                                               "3=Save as plugin defaults", "4=Restore plugin defaults",
                                               "5=Show/Hide annotations"}));
}

// With no entry in the document, "Set as document defaults" writes nothing. Once an entry exists,
// it overwrites all five values with the settings in use, including turnout 8 typed before the
// entry existed. It does not refresh the panel.
TEST_F(Panel, SetAsDocumentDefaultsWritesOnlyAnExistingEntryAndLeavesThePanel) {
    start();
    enter(kTurnoutCombo, "8");
    ASSERT_TRUE(ui().chooseFlyoutItem(kPanel, "Set as document defaults"));
    EXPECT_TRUE(entryValues(*doc).empty());  // the entry is made only when a document is opened

    putEntry(*doc, 0.5f, 3.0f, 4.0f, 12.0f, 45.0f);
    enter(kScaleCombo, "3/16");
    ASSERT_TRUE(ui().chooseFlyoutItem(kPanel, "Set as document defaults"));
    EXPECT_EQ(entryValues(*doc), (std::vector<double>{0.1875, 2.0, 8.0, 30.0, 90.0}));
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"8", "3/16", "2.0", "30", "90"}));
    EXPECT_TRUE(alertLines().empty());
}

// Both paths are run from a fresh start and shut down at the end of each pass. Reading the entry
// sets turnoutNumber to 6.5 but leaves panelTurnout at the 8 typed. The refreshed texts use the
// dashed mixed form.
TEST_F(Panel, RestoreDocumentDefaultsAndTheDefaultsButtonReadTheEntryAndRefreshThePanel) {
    for (const bool button : {false, true}) {
        SCOPED_TRACE(button ? "Defaults button" : "flyout item");
        start();
        putEntry(*doc, 0.5f, 2.8125f, 6.5f, 22.5f, 7.5f);
        enter(kTurnoutCombo, "8");
        if (button) ASSERT_TRUE(ui().perform(kPanel, host::UiAction::click("Defaults")));
        else ASSERT_TRUE(ui().chooseFlyoutItem(kPanel, "Restore document defaults"));
        EXPECT_EQ(vxg.turnoutNumber, 6.5);
        EXPECT_EQ(vxg.panelTurnout, 8.0);
        EXPECT_EQ(vxg.planScale, 0.5);
        EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"6-1/2", "1/2", "2-13/16", "22-1/2", "7-1/2"}));
        plugins().shutDown();
    }
}

// Here restoring writes the entry from the current settings, with radius 36 as typed, and then
// refreshes. That is why the gauge now shows "2" instead of the initial "2.0".
TEST_F(Panel, WithoutAnEntryRestoringDocumentDefaultsMakesOneFromTheSettingsInUse) {
    start();
    enter(kRadiusCombo, "36");
    ASSERT_TRUE(ui().chooseFlyoutItem(kPanel, "Restore document defaults"));
    EXPECT_EQ(entryValues(*doc), (std::vector<double>{0.25, 2.0, 6.0, 36.0, 90.0}));
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"6", "1/4", "2", "36", "90"}));
}

// Saving writes the turnout and curvature in use to the preference file but leaves the fields as
// they were. Restoring later brings back 8, scale 0.25 and 22.5, discarding the 4 and 1/2 typed
// since. Curvature 22.5 then shows as "22-1/2".
TEST_F(Panel, SaveAndRestorePluginDefaults) {
    start();
    enter(kTurnoutCombo, "8");
    enter(kCurvatureCombo, "22.5");
    ASSERT_TRUE(ui().chooseFlyoutItem(kPanel, "Save as plugin defaults"));
    EXPECT_EQ(savedKey(prefsText(), "turnout"), 8.0);
    EXPECT_EQ(savedKey(prefsText(), "curvature"), 22.5);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"8", "1/4", "2.0", "30", "22.5"}));  // not refreshed

    // The saved values come back, not those of the file as it was at start-up.
    enter(kTurnoutCombo, "4");
    enter(kScaleCombo, "1/2");
    ASSERT_TRUE(ui().chooseFlyoutItem(kPanel, "Restore plugin defaults"));
    EXPECT_EQ(vxg.turnoutNumber, 8.0);
    EXPECT_EQ(vxg.panelTurnout, 8.0);
    EXPECT_EQ(vxg.planScale, 0.25);
    EXPECT_EQ(vxg.sliceDegrees, 22.5);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"8", "1/4", "2", "30", "22-1/2"}));
}

// Two toggles return the switch to where it began. The preference text compared afterwards shows
// the file was not written by either toggle.
TEST_F(Panel, ShowHideAnnotationsTogglesTheSwitchWithoutSaving) {
    start();
    ASSERT_TRUE(vxg.showAnnotations);
    const std::string file = prefsText();
    ASSERT_TRUE(ui().chooseFlyoutItem(kPanel, "Show/Hide annotations"));
    EXPECT_FALSE(vxg.showAnnotations);
    ASSERT_TRUE(ui().chooseFlyoutItem(kPanel, "Show/Hide annotations"));
    EXPECT_TRUE(vxg.showAnnotations);
    EXPECT_EQ(prefsText(), file);
}

// An item with identifier "6" is added to the flyout menu. Choosing it only logs a beep and
// changes neither the scale nor the annotation switch.
TEST_F(Panel, AnUnknownFlyoutItemBeeps) {
    start();
    self().flyoutMenu.pushEntry(hdi::core::ListEntry("6", "Something else", nullptr, true));
    const vxGlobals before = vxg;
    ASSERT_TRUE(ui().chooseFlyoutItem(kPanel, "Something else"));
    EXPECT_EQ(alertLines(), std::vector<std::string>{"beep"});
    EXPECT_EQ(vxg.planScale, before.planScale);
    EXPECT_EQ(vxg.showAnnotations, before.showAnnotations);
}

// The panel builds no easement check box and nothing registers its callback; given a box, the
// callback follows its state and warns about a state it cannot read.
TEST_F(Panel, TheEasementCallbackFollowsItsCheckBox) {
    // A default-constructed Checkbox stands for a box that was never built; it must read as off
    // with no alert. vxg.easement starts opposite to the expected result, so the callback must
    // write it each time. The mixed state gives false plus a message.
    start();
    using State = hdi::core::Checkbox::State;
    struct Case {
        const char* name;
        bool built;
        State state;
        bool easement;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {"never built", false, State::OffState, false, {}},
        {"on", true, State::OnState, true, {}},
        {"off", true, State::OffState, false, {}},
        {"mixed", true, State::MixedState, false, {"message: oh oh, can't read the state of the easement checkbox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        self().easementCheckbox =
            c.built ? hdi::core::Checkbox(hdi::core::Point(0, 0), "", 10, c.state) : hdi::core::Checkbox();
        vxg.easement = !c.easement;
        ui().clearLog();
        self().__pnlEasementChkChangedCB();
        EXPECT_EQ(vxg.easement, c.easement);
        EXPECT_EQ(alertLines(), c.alerts);
    }
}

}  // namespace
}  // namespace plugin_test
