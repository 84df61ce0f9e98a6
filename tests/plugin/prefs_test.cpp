// The plug-in defaults: the six track keys in the preference file, read into the record at
// start-up, held to the panel's limits, and written from the record by every save.
#include <gtest/gtest.h>

#include <string>

#include "PluginPrefsFixture.h"

namespace {

using plugin_test::PluginPrefsTest;

// The file after the plug-in's first start: every key at its default.
const std::string kFirstFile =
    "{\n"
    "\t\"Prefs\":\n"
    "\t{\n"
    "\t\t\"SaveCount\":1,\n"
    "\t\t\"__vn\":0,\n"
    "\t\t\"__vs\":\"\",\n"
    "\t\t\"autoVCheck\":true,\n"
    "\t\t\"curvature\":90,\n"
    "\t\t\"gauge\":2,\n"
    "\t\t\"radius\":30,\n"
    "\t\t\"scale\":0.25,\n"
    "\t\t\"showAnno\":true,\n"
    "\t\t\"turnout\":6,\n"
    "\t\t\"vCheckDue\":\"2024-03-07\",\n"
    "\t\t\"vCheckFreq\":7\n"
    "\t}\n"
    "}";

using PluginPrefs = PluginPrefsTest;

// First start with no preference file: a single welcome alert, a file with every key at its
// default and SaveCount 1, and the maker and product folders created with mode 0770, read, write
// and search for owner and group only.
TEST_F(PluginPrefs, FirstLaunchWelcomesAndWritesEveryKeyAtItsDefault) {
    vx::vxPrefs prefs;
    prefs.startup();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"Welcome to the Railwright Tools plugin!"});
    EXPECT_EQ(prefsText(), kFirstFile);
    EXPECT_EQ(modeBits(makerFolder()), 0770u);
    EXPECT_EQ(modeBits(productFolder()), 0770u);
    // The radius in use is the key's 30, not the record's 24.
    EXPECT_EQ(vxg.curveRadius, 30.0);
    // The panel's radius follows the key as well, so the panel opens on the value in use.
    EXPECT_EQ(vxg.panelRadius, 30.0);
    EXPECT_EQ(vxg.planScale, 0.25);
    EXPECT_EQ(vxg.trackCenters, 2.0);
    EXPECT_EQ(vxg.turnoutNumber, 6.0);
    EXPECT_EQ(vxg.sliceDegrees, 90.0);
    EXPECT_TRUE(vxg.showAnnotations);
}

// A file with only track keys: each value is read into the record, turnout and radius also reach
// their panel fields, and no welcome is shown because the file already exists.
TEST_F(PluginPrefs, StoredKeysAreReadIntoTheRecord) {
    putPrefsFile(
        "{\"Prefs\":{\"turnout\":8,\"scale\":0.1875,\"gauge\":1.25,\"radius\":36.5,\"curvature\":22.5,"
        "\"showAnno\":false}}");
    vx::vxPrefs prefs;
    prefs.startup();
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(vxg.turnoutNumber, 8.0);
    EXPECT_EQ(vxg.panelTurnout, 8.0);
    EXPECT_EQ(vxg.planScale, 0.1875);
    EXPECT_EQ(vxg.trackCenters, 1.25);
    EXPECT_EQ(vxg.curveRadius, 36.5);
    EXPECT_EQ(vxg.panelRadius, 36.5);
    EXPECT_EQ(vxg.sliceDegrees, 22.5);
    EXPECT_FALSE(vxg.showAnnotations);
}

// One stored key: its name, its raw JSON text, and the value the record must hold afterwards.
struct KeyCase {
    const char* key;
    const char* stored;  // as the file holds it
    double expected;     // in the record after start-up
};

// Lets gtest name each parameterised case by key and stored text in its output, instead of dumping
// raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.key << " stored as " << c.stored; }

// Any key not matched here falls through to trackCenters, so the "gauge" cases are checked against
// that field.
double recordValue(const std::string& key) {
    if (key == "turnout") return vxg.turnoutNumber;
    if (key == "scale") return vxg.planScale;
    if (key == "radius") return vxg.curveRadius;
    if (key == "curvature") return vxg.sliceDegrees;
    return vxg.trackCenters;
}

// The preference fixture with a KeyCase as its parameter.
class StoredKey : public PluginPrefsTest, public testing::WithParamInterface<KeyCase> {};

// Only what the panel would accept is taken; anything else gives the key's default, silently,
// and the start-up save writes the value in use.
TEST_P(StoredKey, IsTakenOnlyWithinThePanelsLimits) {
    const KeyCase& c = GetParam();
    // A file holding only the one key, for example {"Prefs":{"turnout":20}}, so every other key
    // takes its default.
    putPrefsFile(std::string("{\"Prefs\":{\"") + c.key + "\":" + c.stored + "}}");
    vx::vxPrefs prefs;
    prefs.startup();
    EXPECT_EQ(recordValue(c.key), c.expected);
    EXPECT_TRUE(alertTexts().empty());
    // Only the key under test may move a panel field; otherwise it stays at the turnout default 6
    // or the radius default 30.
    EXPECT_EQ(vxg.panelTurnout, std::string(c.key) == "turnout" ? c.expected : 6.0);
    EXPECT_EQ(vxg.panelRadius, std::string(c.key) == "radius" ? c.expected : 30.0);
}

// Being outside the scale limit, this falls back to 0.25 like any other refused value.
const std::string kHuge = std::string(400, '9') + ".0";  // reads as infinity

// Each key is tried at both ends of its range and just past them: turnout 2 to 20, scale above 0
// up to 8, radius 1 to 1200, curvature 1 to 90, gauge above 0 and below 25. A quoted "8" or a
// boolean also gives the default.
INSTANTIATE_TEST_SUITE_P(
    PluginPrefs, StoredKey,
    testing::Values(KeyCase{"turnout", "2", 2.0}, KeyCase{"turnout", "20", 20.0}, KeyCase{"turnout", "0", 6.0},
                    KeyCase{"turnout", "1.99", 6.0}, KeyCase{"turnout", "20.5", 6.0}, KeyCase{"turnout", "\"8\"", 6.0},
                    KeyCase{"scale", "8", 8.0}, KeyCase{"scale", "0.001", 0.001}, KeyCase{"scale", "0", 0.25},
                    KeyCase{"scale", "-0.5", 0.25}, KeyCase{"scale", "8.01", 0.25},
                    KeyCase{"scale", kHuge.c_str(), 0.25}, KeyCase{"radius", "1", 1.0},
                    KeyCase{"radius", "1200", 1200.0}, KeyCase{"radius", "0.5", 30.0},
                    KeyCase{"radius", "1200.5", 30.0}, KeyCase{"curvature", "1", 1.0}, KeyCase{"curvature", "90", 90.0},
                    KeyCase{"curvature", "0", 90.0}, KeyCase{"curvature", "91", 90.0}, KeyCase{"gauge", "24.99", 24.99},
                    KeyCase{"gauge", "0", 2.0}, KeyCase{"gauge", "25", 2.0}, KeyCase{"gauge", "true", 2.0}));

// Start-up saves once (SaveCount 1), and preShutdown and shutdown each save again, giving 3. The
// file takes turnoutNumber 10, not panelTurnout 8, and curveRadius 48, not panelRadius. Whole
// numbers are written without a decimal part.
TEST_F(PluginPrefs, EverySaveStoresTheSettingsInUseAndQuitSavesTwice) {
    vx::vxPrefs prefs;
    prefs.startup();
    vxg.planScale = 0.5;
    vxg.trackCenters = 1.1875;
    vxg.turnoutNumber = 10.0;
    vxg.panelTurnout = 8.0;
    vxg.curveRadius = 48.0;
    vxg.sliceDegrees = 45.0;
    vxg.showAnnotations = false;
    prefs.preShutdown();
    prefs.shutdown();
    EXPECT_EQ(
        prefsText(),
        "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":3,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"autoVCheck\":true,"
        "\n\t\t\"curvature\":45,\n\t\t\"gauge\":1.1875,\n\t\t\"radius\":48,\n\t\t\"scale\":0.5,"
        "\n\t\t\"showAnno\":false,\n\t\t\"turnout\":10,\n\t\t\"vCheckDue\":\"2024-03-07\",\n\t\t\"vCheckFreq\":7"
        "\n\t}\n}");
}

TEST_F(PluginPrefs, RestoringPluginDefaultsGivesTheLastWriteNotTheFileAtStartUp) {
    putPrefsFile("{\"Prefs\":{\"scale\":2}}");
    vx::vxPrefs prefs;
    prefs.startup();
    vxg.planScale = 0.5;
    prefs.setPrefs();  // "Save as plugin defaults"
    vxg.planScale = 1.0;
    prefs.getPrefs();  // "Restore plugin defaults"
    EXPECT_EQ(vxg.planScale, 0.5);
}

// The preference root is an ordinary file, so no preference tree can exist. Start-up leaves the
// record's own radius of 24, and radiusPref stays empty.
TEST_F(PluginPrefs, WithoutAPreferenceTreeTheRecordKeepsItsValuesAndRestoringGivesTheDefaults) {
    testing_support::writeFile(tmp / "root-file", "");
    app().setPreferencesRoot(tmp / "root-file");
    vx::vxPrefs prefs;
    prefs.startup();
    // Said once, at start-up: the settings of this run will not be kept.
    ASSERT_EQ(alertTexts().size(), 1u);
    EXPECT_NE(alertTexts().front().find("so its settings will not be kept"), std::string::npos);
    EXPECT_EQ(vxg.curveRadius, 24.0);
    EXPECT_TRUE(prefs.radiusPref.isEmpty());

    vxg.planScale = 1.0;
    vxg.trackCenters = 3.0;
    vxg.turnoutNumber = vxg.panelTurnout = 12.0;
    vxg.curveRadius = vxg.panelRadius = 60.0;
    vxg.sliceDegrees = 30.0;
    vxg.showAnnotations = false;
    // Without a tree the save reports failure, and it adds no second alert.
    EXPECT_FALSE(prefs.setPrefs());
    EXPECT_EQ(alertTexts().size(), 1u);
    // With nothing to read, restoring sets every track value, the check frequency and the
    // automatic check to the keys' defaults.
    prefs.getPrefs();
    EXPECT_EQ(vxg.planScale, 0.25);
    EXPECT_EQ(vxg.trackCenters, 2.0);
    EXPECT_EQ(vxg.turnoutNumber, 6.0);
    EXPECT_EQ(vxg.panelTurnout, 6.0);
    EXPECT_EQ(vxg.curveRadius, 30.0);
    EXPECT_EQ(vxg.panelRadius, 30.0);
    EXPECT_EQ(vxg.sliceDegrees, 90.0);
    EXPECT_TRUE(vxg.showAnnotations);
    EXPECT_EQ(prefs.checkFrequency, 7);
    EXPECT_TRUE(prefs.autoCheck);
}

// A key holding a string is ignored when read, so the default is used. Saving leaves that string
// untouched, so later record changes never reach it.
TEST_F(PluginPrefs, AKeyOfAnotherKindStaysInTheFileAndItsChangesNeverReachIt) {
    putPrefsFile("{\"Prefs\":{\"showAnno\":\"yes\",\"radius\":\"wide\"}}");
    vx::vxPrefs prefs;
    prefs.startup();
    EXPECT_TRUE(vxg.showAnnotations);
    EXPECT_EQ(vxg.curveRadius, 30.0);
    vxg.showAnnotations = false;
    vxg.curveRadius = 40.0;
    prefs.preShutdown();
    const std::string text = prefsText();
    // The surrounding tabs and comma show the original value still sits in its place among the
    // sorted keys.
    EXPECT_NE(text.find("\t\t\"radius\":\"wide\",\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t\t\"showAnno\":\"yes\",\n"), std::string::npos) << text;
}

}  // namespace
