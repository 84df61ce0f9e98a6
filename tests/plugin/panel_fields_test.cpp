// The five fields of the track panel, each with a table of what the user types: accepted,
// boundary, rejected and unreadable entries, with the message shown, the record, the field's text
// and where the keyboard focus is afterwards. Then the gauge's line on standard output, and the
// panel reading back the mixed numbers it writes itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadedPluginFixture.h"
#include "host/Dictionary.h"
#include "host/Document.h"
#include "panel/FieldValue.h"

namespace plugin_test {
namespace {

// Where the focus is after the entry.
enum Focus { Kept, GivenUp };

// One row of a field's table: the text typed, the alert expected without the "error: " prefix that
// check() adds, the value every written record member must hold, the field's text afterwards and
// who holds the focus.
struct Entry {
    const char* typed;
    const char* message;  // the error alert, or null for none
    double stored;        // the record afterwards
    const char* text;     // the field's text afterwards
    Focus focus;
};

// What the record holds before every entry, so that an unchanged value shows.
constexpr double kTurnout = 7, kScale = 0.5, kGauge = 3, kRadius = 33, kCurvature = 45;

// Each test starts the plug-in through start() before it runs, so the panel and its fields exist
// when check() types into them.
class Fields : public LoadedPluginTest {
protected:
    void SetUp() override {
        LoadedPluginTest::SetUp();
        start();
    }
    // The turnout and radius fields each write two record members, so both of each pair are set.
    // After a rejected or unreadable entry, the unchanged values then equal the k constants the
    // tables name.
    static void resetRecord() {
        vxg.turnoutNumber = vxg.panelTurnout = kTurnout;
        vxg.planScale = kScale;
        vxg.trackCenters = kGauge;
        vxg.curveRadius = vxg.panelRadius = kRadius;
        vxg.sliceDegrees = kCurvature;
    }
    // Types each entry into the field and checks it; values() gives the record's values that the
    // field writes, each of which must hold `stored` afterwards.
    template <typename Values>
    void check(int field, const std::vector<Entry>& entries, Values values) {
        // The record and the UI log are reset before every entry, so a value or alert left by the
        // previous row cannot make the current row pass or fail.
        for (const Entry& e : entries) {
            SCOPED_TRACE(std::string("typed \"") + e.typed + "\"");
            resetRecord();
            ui().clearLog();
            enter(field, e.typed);
            // A null message means no alert lines at all, not an empty one. A message is expected
            // as exactly one line with the "error: " prefix.
            EXPECT_EQ(alertLines(), e.message ? std::vector<std::string>{std::string("error: ") + e.message}
                                              : std::vector<std::string>{});
            // Every member that values() returns must hold the same number. For the turnout field,
            // panelTurnout and turnoutNumber must agree after each entry.
            for (double v : values()) EXPECT_EQ(v, e.stored);
            EXPECT_EQ(text(field), e.text);
            // Kept means the field still holds the focus, as after a range error. GivenUp means
            // the focus has gone to the panel.
            if (e.focus == Kept) EXPECT_TRUE(hasFocus(field));
            else EXPECT_TRUE(panelHasFocus());
            // Checked on every row so that a UI failure from any entry is reported with that
            // entry's trace.
            EXPECT_TRUE(ui().failures().empty());
        }
    }
};

// The exact alert texts. check() compares them whole, so any change to a message must be matched
// here.
constexpr const char* kTurnoutMessage = "You must enter a valid turnout number between 2 and 20";
constexpr const char* kScaleMessage = "You must enter a valid scale greater than zero and no more than 8";
constexpr const char* kRadiusMessage = "You must enter a valid radius between 1 and 1200";
constexpr const char* kCurvatureMessage = "You must enter a valid curvature between 1 and 90";
constexpr const char* kGaugeMessage = "Oh oh, couldn't resolve the fraction in track centers";

// Mixed numbers with a space or a dash, and plain fractions, are accepted: "13/2" stores 6.5.
// Out-of-range, unreadable words and the empty text all raise the turnout message and keep the
// focus. A zero denominator raises no alert, leaves 7 stored and still gives up the focus.
TEST_F(Fields, Turnout) {
    check(kTurnoutCombo,
          {
              {"6", nullptr, 6, "6", GivenUp},
              {"2", nullptr, 2, "2", GivenUp},
              {"20", nullptr, 20, "20", GivenUp},
              {"6 1/2", nullptr, 6.5, "6 1/2", GivenUp},
              {"6-1/2", nullptr, 6.5, "6-1/2", GivenUp},
              {"13/2", nullptr, 6.5, "13/2", GivenUp},
              {"1.5", kTurnoutMessage, kTurnout, "1.5", Kept},
              {"0", kTurnoutMessage, kTurnout, "0", Kept},
              {"20.5", kTurnoutMessage, kTurnout, "20.5", Kept},
              {"1e999", kTurnoutMessage, kTurnout, "1e999", Kept},
              {"six", kTurnoutMessage, kTurnout, "six", Kept},
              {"", kTurnoutMessage, kTurnout, "", Kept},
              {"1/0", nullptr, kTurnout, "1/0", GivenUp},
              {"6 1/0", nullptr, kTurnout, "6 1/0", GivenUp},
              {"6-1/0", nullptr, kTurnout, "6-1/0", GivenUp},
          },
          [] {
              // Both the panel's copy and the value in use must hold the entry.
              return std::vector<double>{vxg.panelTurnout, vxg.turnoutNumber};
          });
}

// The bounds are exclusive at zero and inclusive at 8, so "0" and "8.5" are rejected while "8" and
// "0.001" pass. A negative fraction is rejected by range; "3/0" is ignored silently.
TEST_F(Fields, Scale) {
    check(kScaleCombo,
          {
              {"3/4", nullptr, 0.75, "3/4", GivenUp},
              {"8", nullptr, 8, "8", GivenUp},
              {"0.001", nullptr, 0.001, "0.001", GivenUp},
              {"1-1/2", nullptr, 1.5, "1-1/2", GivenUp},
              {"0", kScaleMessage, kScale, "0", Kept},
              {"8.5", kScaleMessage, kScale, "8.5", Kept},
              {"-1/4", kScaleMessage, kScale, "-1/4", Kept},
              {"quarter", kScaleMessage, kScale, "quarter", Kept},
              {"3/0", nullptr, kScale, "3/0", GivenUp},
          },
          [] { return std::vector<double>{vxg.planScale}; });
}

// "11 (22)" stores only the leading 11 and keeps the whole text as typed. "(22)" has no leading
// number and falls to the range message.
TEST_F(Fields, Radius) {
    check(kRadiusCombo,
          {
              {"1", nullptr, 1, "1", GivenUp},
              {"1200", nullptr, 1200, "1200", GivenUp},
              {"11 (22)", nullptr, 11, "11 (22)", GivenUp},
              {"22-1/2", nullptr, 22.5, "22-1/2", GivenUp},
              {"0.5", kRadiusMessage, kRadius, "0.5", Kept},
              {"1201", kRadiusMessage, kRadius, "1201", Kept},
              {"(22)", kRadiusMessage, kRadius, "(22)", Kept},
              {"24 1/0", nullptr, kRadius, "24 1/0", GivenUp},
          },
          [] {
              // The radius field writes both the panel's copy and the value in use.
              return std::vector<double>{vxg.panelRadius, vxg.curveRadius};
          });
}

// A rejected curvature is set to 90, whatever it was.
TEST_F(Fields, Curvature) {
    // An accepted curvature has its text rewritten to the number read: "22.50" becomes "22.5",
    // "11-1/4" becomes "11.25" and "7.5 (24)" becomes "7.5". A range error stores and shows 90 but
    // keeps the focus. A zero denominator leaves 45 and the typed text.
    check(kCurvatureCombo,
          {
              {"7.5", nullptr, 7.5, "7.5", GivenUp},
              {"1", nullptr, 1, "1", GivenUp},
              {"90", nullptr, 90, "90", GivenUp},
              {"22.50", nullptr, 22.5, "22.5", GivenUp},
              {"7.5 (24)", nullptr, 7.5, "7.5", GivenUp},
              {"11-1/4", nullptr, 11.25, "11.25", GivenUp},
              {"0.5", kCurvatureMessage, 90, "90", Kept},
              {"91", kCurvatureMessage, 90, "90", Kept},
              {"steep", kCurvatureMessage, 90, "90", Kept},
              {"45 1/0", nullptr, kCurvature, "45 1/0", GivenUp},
          },
          [] { return std::vector<double>{vxg.sliceDegrees}; });
}

// A rejected gauge shows the track centres in use again and gives up the focus; a gauge name
// leaves the focus where it is.
TEST_F(Fields, Gauge) {
    // The capture swallows the line each accepted numeric gauge prints, so it does not mix into
    // the test output.
    const StdoutCapture quiet;  // the accepted numbers' lines are checked below
    // The eight gauge names store their track centres and show the number, keeping the focus.
    // Names match exactly: "n" and "HO " with a trailing space are rejected. Rejected gauges show
    // "3", the stored 3 reformatted. The limit lets "24.9" pass but not "25". "1/0" alone keeps
    // its typed text.
    check(kGaugeCombo,
          {
              {"Z", nullptr, 1.0, "1", Kept},
              {"N", nullptr, 1.1875, "1.1875", Kept},
              {"HO", nullptr, 2.0, "2", Kept},
              {"S", nullptr, 2.8125, "2.8125", Kept},
              {"O", nullptr, 3.75, "3.75", Kept},
              {"G", nullptr, 9.0, "9", Kept},
              {"O27a", nullptr, 4.5, "4.5", Kept},
              {"O27b", nullptr, 6.0, "6", Kept},
              {"1.25", nullptr, 1.25, "1.25", GivenUp},
              {"24.9", nullptr, 24.9, "24.9", GivenUp},
              {"2-13/16", nullptr, 2.8125, "2-13/16", GivenUp},
              {"n", kGaugeMessage, kGauge, "3", GivenUp},
              {"HO ", kGaugeMessage, kGauge, "3", GivenUp},
              {"25", kGaugeMessage, kGauge, "3", GivenUp},
              {"0", kGaugeMessage, kGauge, "3", GivenUp},
              {"1/0", nullptr, kGauge, "1/0", GivenUp},
          },
          [] { return std::vector<double>{vxg.trackCenters}; });
}

// Only an accepted typed number prints the line. A gauge name, an out-of-range number and an
// unreadable fraction print nothing.
TEST_F(Fields, EveryAcceptedNumericGaugeWritesOneLineToStandardOutput) {
    struct Case {
        const char* typed;
        const char* out;
    };
    // "1/3" shows the value printed to six significant digits, as 0.333333. A fresh capture per
    // case ties each expected line to its own entry.
    for (const Case& c : {Case{"24.9", "Gauge calculated from fractionValue function: 24.9\n"},
                          Case{"2 13/16", "Gauge calculated from fractionValue function: 2.8125\n"},
                          Case{"1/3", "Gauge calculated from fractionValue function: 0.333333\n"}, Case{"N", ""},
                          Case{"25", ""}, Case{"1/0", ""}}) {
        SCOPED_TRACE(c.typed);
        const StdoutCapture out;
        enter(kGaugeCombo, c.typed);
        EXPECT_EQ(out.text(), c.out);
    }
}

// --- The panel reads back what it writes --------------------------------------------------------

TEST_F(Fields, AFieldEndedUnchangedKeepsTheValueThePanelShowed) {
    // The entry holds values found in no list, so the panel must write them itself. 6.5 appears as
    // "6-1/2", 2.8125 as "2-13/16", and curvature 7.5 as "7-1/2", where typed curvatures would
    // show decimals.
    host::DictionaryPtr e = host::Dictionary::make();
    e->entries = {{"scale", 2.8125f}, {"gauge", 2.8125f}, {"turnout", 6.5f}, {"radius", 22.5f}, {"curvature", 7.5f}};
    doc->dictionary()->entries["vxRailwrightDict"] = e;
    ASSERT_TRUE(ui().perform(kPanel, host::UiAction::click("Defaults")));
    // Field texts are listed in the order turnout, scale, gauge, radius, curvature.
    ASSERT_EQ(fieldTexts(), (std::vector<std::string>{"6-1/2", "2-13/16", "2-13/16", "22-1/2", "7-1/2"}));

    const StdoutCapture out;
    // Ending each field's editing without typing makes the panel parse its own dashed texts. Each
    // must read back to the exact value it came from.
    for (int field : {kTurnoutCombo, kScaleCombo, kGaugeCombo, kRadiusCombo, kCurvatureCombo}) endEditing(field);
    EXPECT_EQ(vxg.turnoutNumber, 6.5);
    EXPECT_EQ(vxg.panelTurnout, 6.5);
    EXPECT_EQ(vxg.planScale, 2.8125);
    EXPECT_EQ(vxg.trackCenters, 2.8125);
    EXPECT_EQ(vxg.curveRadius, 22.5);
    EXPECT_EQ(vxg.sliceDegrees, 7.5);
    // The gauge field prints its line for a panel-written text just as for a typed one.
    EXPECT_EQ(out.text(), "Gauge calculated from fractionValue function: 2.8125\n");
    EXPECT_TRUE(alertLines().empty());
}

// fieldValue returns false only for the zero denominators here, leaving the output untouched.
// Otherwise it writes a value even for "abc" or "" (0), which the fields then reject by range.
// Only "whole-num/den" with digits on both sides adds the fraction: "6-1/32" is 6 + 1/32 =
// 6.03125. The malformed dashed forms read just the number before the dash, so "6.5-1/2" gives
// 6.5.
TEST(FieldValue, ReadsTheDashedMixedNumberAndOtherwiseWhatTheNumberReaderReads) {
    struct Case {
        const char* text;
        bool readable;
        double value;
    };
    const Case cases[] = {
        {"6-1/2", true, 6.5}, {"2-13/16", true, 2.8125}, {" 22-1/2", true, 22.5}, {"6-1/32", true, 6.03125},
        {"6 1/2", true, 6.5}, {"3/4", true, 0.75},       {"6", true, 6},          {"6.1", true, 6.1},
        {"6-1", true, 6},     {"6-", true, 6},           {"6--1/2", true, 6},     {"6- 1/2", true, 6},
        {"-6", true, -6},     {"6.5-1/2", true, 6.5},    {"abc", true, 0},        {"", true, 0},
        {"6-1/0", false, 0},  {"1/0", false, 0},         {"6 1/0", false, 0},
    };
    for (const Case& c : cases) {
        // The -99 sentinel shows whether fieldValue wrote anything on an unreadable text.
        double value = -99;
        EXPECT_EQ(panel::fieldValue(c.text, value), c.readable) << '"' << c.text << '"';
        EXPECT_EQ(value, c.readable ? c.value : -99) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace plugin_test
