// The document defaults: the entry "vxRailwrightDict" of the current document's dictionary, made
// from the settings in use, read into the record within the panel's limits, and written on request.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "PluginPrefsFixture.h"
#include "host/Dictionary.h"
#include "host/DocumentFile.h"

namespace {

using host::Dictionary;
using host::DictionaryPtr;

class DocPrefs : public plugin_test::PluginPrefsTest {
protected:
    // The document's entry, or null when it holds none (or something else) under the key.
    DictionaryPtr entry() const {
        const auto& entries = doc->dictionary()->entries;
        const auto at = entries.find("vxRailwrightDict");
        if (at == entries.end()) return nullptr;
        // std::get_if yields null when the key holds any other alternative, so a number or string
        // stored under "vxRailwrightDict" reads here as no entry.
        const auto* nested = std::get_if<DictionaryPtr>(&at->second);
        return nested ? *nested : nullptr;
    }
    // The entry's real under the key, widened; NaN when it holds none.
    double real(const char* key) const {
        const DictionaryPtr e = entry();
        if (!e) return std::nan("");
        const auto at = e->entries.find(key);
        // Only a float counts as a real. An int32, string, bool or missing key gives NaN, which
        // compares unequal to every expected value, so such a check fails rather than passing by
        // accident.
        const float* value = at == e->entries.end() ? nullptr : std::get_if<float>(&at->second);
        return value ? *value : std::nan("");
    }
    // Replaces whatever the document holds under the key with a fresh empty dictionary and returns
    // it, so a test can fill it before getDocPrefs reads it.
    DictionaryPtr putEntry() const {
        DictionaryPtr e = Dictionary::make();
        doc->dictionary()->entries["vxRailwrightDict"] = e;
        return e;
    }

    // One preferences object per test. The save-and-reopen test makes a second one to stand for
    // the next run.
    vx::vxPrefs prefs;
};

// A missing entry is built from the panel's turnout and radius (8 and 36), not the drag-changed
// values in use (9 and 40), alongside scale, gauge and curvature.
TEST_F(DocPrefs, ADocumentWithoutTheEntryGetsTheSettingsAsLastEnteredInThePanel) {
    vxg.planScale = 0.5;
    vxg.trackCenters = 1.25;
    vxg.turnoutNumber = 9.0;  // changed by a key during a drag
    vxg.panelTurnout = 8.0;
    vxg.curveRadius = 40.0;
    vxg.panelRadius = 36.0;
    vxg.sliceDegrees = 22.5;
    prefs.getDocPrefs();
    ASSERT_TRUE(entry());
    EXPECT_EQ(entry()->entries.size(), 5u);
    EXPECT_EQ(real("scale"), 0.5);
    EXPECT_EQ(real("gauge"), 1.25);
    EXPECT_EQ(real("turnout"), 8.0);
    EXPECT_EQ(real("radius"), 36.0);
    EXPECT_EQ(real("curvature"), 22.5);
    // The values in use stay.
    EXPECT_EQ(vxg.turnoutNumber, 9.0);
    EXPECT_EQ(vxg.curveRadius, 40.0);
}

TEST_F(DocPrefs, AnEntryOfAnotherKindIsReplacedByANewOne) {
    // A bare float under the key is not a dictionary, so getDocPrefs replaces it with an entry
    // built from the reset record: scale 0.25, radius 24.
    doc->dictionary()->entries["vxRailwrightDict"] = 3.0f;
    prefs.getDocPrefs();
    ASSERT_TRUE(entry());
    EXPECT_EQ(real("scale"), 0.25);
    EXPECT_EQ(real("radius"), 24.0);
}

TEST_F(DocPrefs, AnEntryIsReadIntoTheValuesInUseOnly) {
    DictionaryPtr e = putEntry();
    // Every value here is exact as a float, so widening to double compares equal. Reading leaves
    // panelTurnout and panelRadius at their defaults 6 and 24 and adds no keys.
    e->entries = {{"scale", 0.1875f}, {"gauge", 2.8125f}, {"turnout", 10.0f}, {"radius", 13.5f}, {"curvature", 45.0f}};
    prefs.getDocPrefs();
    EXPECT_EQ(vxg.planScale, 0.1875);
    EXPECT_EQ(vxg.trackCenters, 2.8125);
    EXPECT_EQ(vxg.turnoutNumber, 10.0);
    EXPECT_EQ(vxg.curveRadius, 13.5);
    EXPECT_EQ(vxg.sliceDegrees, 45.0);
    EXPECT_EQ(vxg.panelTurnout, 6.0);
    EXPECT_EQ(vxg.panelRadius, 24.0);
    EXPECT_EQ(e->entries.size(), 5u);  // nothing written
}

TEST_F(DocPrefs, MissingKeysAndKeysOfAnotherKindLeaveTheirFields) {
    DictionaryPtr e = putEntry();
    // Only scale is a float. Gauge is int32, turnout a string, curvature a bool and radius absent,
    // so those four fields keep their defaults 2, 6, 90 and 24.
    e->entries = {{"scale", 0.5f}, {"gauge", std::int32_t{3}}, {"turnout", std::string("8")}, {"curvature", true}};
    prefs.getDocPrefs();
    EXPECT_EQ(vxg.planScale, 0.5);
    EXPECT_EQ(vxg.trackCenters, 2.0);
    EXPECT_EQ(vxg.turnoutNumber, 6.0);
    EXPECT_EQ(vxg.curveRadius, 24.0);
    EXPECT_EQ(vxg.sliceDegrees, 90.0);
}

struct EntryCase {
    const char* key;
    float stored;
};

// Lets gtest print the key and value of a failing case instead of raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.key << " = " << c.stored; }

class RefusedEntry : public DocPrefs, public testing::WithParamInterface<EntryCase> {};

// A value the panel would refuse leaves the field as it is, and nothing is shown.
TEST_P(RefusedEntry, LeavesItsFieldAlone) {
    const EntryCase& c = GetParam();
    // Only the refused key is present, so any field that moves away from its default was moved by
    // that value.
    putEntry()->entries[c.key] = c.stored;
    prefs.getDocPrefs();
    EXPECT_EQ(vxg.turnoutNumber, 6.0);
    EXPECT_EQ(vxg.planScale, 0.25);
    EXPECT_EQ(vxg.curveRadius, 24.0);
    EXPECT_EQ(vxg.sliceDegrees, 90.0);
    EXPECT_EQ(vxg.trackCenters, 2.0);
    EXPECT_TRUE(alertTexts().empty());
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each value lies outside the panel's accepted range or is not finite: turnout 0 and 21, scale 0
// and 9, radius 0.5 and infinity, curvature 90.5 and minus infinity, gauge 25 and -1, plus NaN for
// turnout and scale.
INSTANTIATE_TEST_SUITE_P(DocPrefs, RefusedEntry,
                         testing::Values(EntryCase{"turnout", 0.0f}, EntryCase{"turnout", 21.0f},
                                         EntryCase{"turnout", kNaN}, EntryCase{"scale", kNaN}, EntryCase{"scale", 0.0f},
                                         EntryCase{"scale", 9.0f}, EntryCase{"radius", 0.5f}, EntryCase{"radius", kInf},
                                         EntryCase{"curvature", 90.5f}, EntryCase{"curvature", -kInf},
                                         EntryCase{"gauge", 25.0f}, EntryCase{"gauge", -1.0f}));

TEST_F(DocPrefs, ValuesComeBackAsThirtyTwoBitFloats) {
    // 0.1 has no exact float, so after a float round trip it widens to 0.10000000149011612. The
    // other values (2.8125, 13.5, 22.5, 18.75) survive exactly.
    vxg.planScale = 0.1;
    vxg.trackCenters = 2.8125;
    vxg.panelTurnout = 13.5;
    vxg.panelRadius = 22.5;
    vxg.sliceDegrees = 0.1875 * 100;
    prefs.getDocPrefs();
    // Resetting the record between the write and the read proves the values came back from the
    // entry.
    vxg = vxGlobals();
    prefs.getDocPrefs();
    EXPECT_EQ(vxg.planScale, 0.10000000149011612);
    EXPECT_EQ(vxg.trackCenters, 2.8125);
    EXPECT_EQ(vxg.turnoutNumber, 13.5);
    EXPECT_EQ(vxg.curveRadius, 22.5);
    EXPECT_EQ(vxg.sliceDegrees, 18.75);
}

TEST_F(DocPrefs, SettingDocumentDefaultsNeedsTheEntry) {
    // Before getDocPrefs has created the entry, setDocPrefs creates nothing.
    prefs.setDocPrefs();
    EXPECT_TRUE(doc->dictionary()->entries.empty());

    prefs.getDocPrefs();
    vxg.planScale = 1.0;
    vxg.trackCenters = 1.5;
    vxg.turnoutNumber = 12.0;  // the values in use, not the panel's
    vxg.curveRadius = 60.0;
    vxg.sliceDegrees = 30.0;
    prefs.setDocPrefs();
    EXPECT_EQ(real("scale"), 1.0);
    EXPECT_EQ(real("gauge"), 1.5);
    EXPECT_EQ(real("turnout"), 12.0);
    EXPECT_EQ(real("radius"), 60.0);
    EXPECT_EQ(real("curvature"), 30.0);
}

TEST_F(DocPrefs, SettingDocumentDefaultsKeepsTheEntrysOtherKeys) {
    // setDocPrefs overwrites only its own keys: scale becomes 0.25 while the unrelated "note"
    // stays.
    putEntry()->entries = {{"note", std::string("kept")}, {"scale", 0.5f}};
    prefs.setDocPrefs();
    EXPECT_EQ(real("scale"), 0.25);
    EXPECT_EQ(std::get<std::string>(entry()->entries.at("note")), "kept");
}

// Document defaults live on in the document's file: saved in one run, opened in the next.
TEST_F(DocPrefs, AnEntrySavedWithItsDocumentIsReadBackInANewRun) {
    vxg.planScale = 0.1;
    vxg.trackCenters = 1.1875;
    vxg.panelTurnout = 8.0;
    vxg.panelRadius = 36.0;
    vxg.sliceDegrees = 22.5;
    prefs.getDocPrefs();
    std::string error;
    ASSERT_TRUE(host::saveDocumentFile(*doc, tmp / "plan.json", error)) << error;

    // The host is reset, its clock fixed again and the record cleared, so only the saved file can
    // carry the values into the reopened document.
    app().reset();
    fixClock();
    vxg = vxGlobals();
    ASSERT_NE(app().openDocument(tmp / "plan.json", error), nullptr) << error;
    vx::vxPrefs next;
    next.getDocPrefs();
    EXPECT_EQ(vxg.planScale, 0.10000000149011612);
    EXPECT_EQ(vxg.trackCenters, 1.1875);
    EXPECT_EQ(vxg.turnoutNumber, 8.0);
    EXPECT_EQ(vxg.curveRadius, 36.0);
    EXPECT_EQ(vxg.sliceDegrees, 22.5);
}

TEST_F(DocPrefs, NoDocumentMeansNothingHappens) {
    // With no document open, neither call touches the record or raises an alert.
    app().closeDocument(doc);
    vxg.planScale = 3.0;
    prefs.getDocPrefs();
    prefs.setDocPrefs();
    EXPECT_EQ(vxg.planScale, 3.0);
    EXPECT_TRUE(alertTexts().empty());
}

}  // namespace
