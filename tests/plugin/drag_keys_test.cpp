// What the user sees and does around a drag: the eight key monitors that live from mouse-down to
// mouse-up and what each key does, the host's diameter commands, the cursor over nothing, a
// segment or an anchor, and the annotation beside the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawFixture.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/Plugins.h"
#include "vx/NumberText.h"

namespace draw_test {
namespace {

using hdi::core::ArtboardPoint;
using hdi::core::VirtualKey;

class DragKeys : public DrawTest {
protected:
    // The mouse held down on empty canvas with the tool.
    void hold(const char* tool) {
        driver = UserDrag(tool);
        driver.mouseDown({0, 0});
    }
    void release() { driver.mouseUp({10, 0}, 0); }
    static void press(VirtualKey key, int times = 1) { UserDrag::press(key, times); }

    UserDrag driver{"Turnout Tool"};
};

TEST_F(DragKeys, EightMonitorsLiveFromMouseDownToMouseUp) {
    EXPECT_TRUE(plugins().keyMonitors().empty());
    hold("Curve Tool");
    const auto& monitors = plugins().keyMonitors();
    using namespace hdi::core;
    const std::vector<std::int32_t> keys = {Digit4VirtualKey,  Digit5VirtualKey,    Digit6VirtualKey,
                                            Digit8VirtualKey,  LeftArrowVirtualKey, RightArrowVirtualKey,
                                            UpArrowVirtualKey, DownArrowVirtualKey};
    ASSERT_EQ(monitors.size(), keys.size());
    const std::uint32_t ids[] = {self().key4MonitorId,  self().key5MonitorId,    self().key6MonitorId,
                                 self().key8MonitorId,  self().leftKeyMonitorId, self().rightKeyMonitorId,
                                 self().upKeyMonitorId, self().downKeyMonitorId};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(monitors[i].key, keys[i]) << i;
        EXPECT_EQ(monitors[i].id, ids[i]) << i;
        EXPECT_NE(ids[i], 0u) << i;
    }
    release();
    EXPECT_TRUE(plugins().keyMonitors().empty());
    // Outside a drag no key reaches the plug-in.
    EXPECT_FALSE(plugins().keyPress(RightArrowVirtualKey));
}

TEST_F(DragKeys, RefusedMonitorsLeaveTheKeysWithoutEffect) {
    plugins().setRefuseKeyMonitors(true);
    hold("Turnout Tool");
    EXPECT_EQ(self().key8MonitorId, 0u);
    press(hdi::core::Digit8VirtualKey);
    press(hdi::core::UpArrowVirtualKey);
    EXPECT_EQ(vxg.turnoutNumber, 6);
    release();
}

TEST_F(DragKeys, TheArrowsCountTheCurvePiecesWithinAFullCircle) {
    struct Case {
        double degrees;
        int rights;
        int expected;
    };
    for (const Case c : {Case{90, 5, 4}, Case{7.5, 60, 48}, Case{45, 1, 2}}) {
        vxg.sliceDegrees = c.degrees;
        hold("Curve Tool");
        EXPECT_EQ(vxg.sliceCount, 1);
        press(hdi::core::RightArrowVirtualKey, c.rights);
        EXPECT_EQ(vxg.sliceCount, c.expected) << c.degrees;
        press(hdi::core::LeftArrowVirtualKey, c.expected + 3);
        EXPECT_EQ(vxg.sliceCount, 1) << "never below one";
        press(hdi::core::RightArrowVirtualKey);
        release();
        EXPECT_EQ(vxg.sliceCount, 1) << "a count holds for one interaction";
    }
}

TEST_F(DragKeys, TheCountChangesThePieceAtTheNextDragEvent) {
    hold("Curve Tool");
    driver.drag({50, 0});
    ASSERT_EQ(doc->paths().front()->segs().size(), 2u);
    press(hdi::core::RightArrowVirtualKey, 2);
    EXPECT_EQ(doc->paths().front()->segs().size(), 2u);
    driver.drag({60, 0});
    EXPECT_EQ(doc->paths().front()->segs().size(), 4u);
    release();
    EXPECT_EQ(doc->paths().front()->segs().size(), 4u);
}

// The digits set the turnout number for the Turnout and Crossover tools; every digit refreshes
// the panel, whatever the tool.
TEST_F(DragKeys, DigitsSetTheTurnoutNumberAndRefreshThePanel) {
    const std::pair<VirtualKey, double> digits[] = {{hdi::core::Digit4VirtualKey, 4},
                                                    {hdi::core::Digit5VirtualKey, 5},
                                                    {hdi::core::Digit8VirtualKey, 8},
                                                    {hdi::core::Digit6VirtualKey, 6}};
    for (const char* tool : {"Turnout Tool", "Crossover Tool"}) {
        hold(tool);
        for (const auto& [key, number] : digits) {
            press(key);
            EXPECT_EQ(vxg.turnoutNumber, number) << tool;
            EXPECT_EQ(text(plugin_test::kTurnoutCombo), std::to_string(static_cast<int>(number))) << tool;
        }
        release();
    }
    enter(plugin_test::kRadiusCombo, "27 (54)");  // the field keeps the text as chosen
    ASSERT_EQ(text(plugin_test::kRadiusCombo), "27 (54)");
    hold("Curve Tool");
    press(hdi::core::Digit8VirtualKey);
    EXPECT_EQ(vxg.turnoutNumber, 6);
    EXPECT_EQ(text(plugin_test::kRadiusCombo), "27") << "the panel is refreshed all the same";
    release();
}

// Every key but Left and Right refreshes the panel, whatever the tool and whether or not it changed
// a setting; a field left with a list entry's text shows whether it was rewritten.
TEST_F(DragKeys, AllKeysButLeftAndRightRefreshThePanel) {
    const std::pair<VirtualKey, bool> keys[] = {
        {hdi::core::Digit4VirtualKey, true},     {hdi::core::Digit5VirtualKey, true},
        {hdi::core::Digit6VirtualKey, true},     {hdi::core::Digit8VirtualKey, true},
        {hdi::core::LeftArrowVirtualKey, false}, {hdi::core::RightArrowVirtualKey, false},
        {hdi::core::UpArrowVirtualKey, true},    {hdi::core::DownArrowVirtualKey, true}};
    for (const char* tool : {"Line Tool", "Curve Tool"}) {
        for (const auto& [key, refreshes] : keys) {
            enter(plugin_test::kRadiusCombo, "27 (54)");
            hold(tool);
            press(key);
            EXPECT_EQ(text(plugin_test::kRadiusCombo), refreshes ? vx::formatAsFraction(vxg.curveRadius) : "27 (54)")
                << tool << ", key " << key;
            release();
        }
    }
}

// Up and Down step the turnout number by a half, and the curve's radius by the track centres;
// a step that would leave what the panel accepts (turnout 2 to 20, radius 1 to 1200) is not
// taken.
struct StepCase {
    const char* name;
    const char* tool;
    double turnout, radius, centres;
    VirtualKey key;
    int presses;
    double turnoutAfter, radiusAfter;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class ArrowSteps : public DragKeys, public testing::WithParamInterface<StepCase> {};

TEST_P(ArrowSteps, StayWithinWhatThePanelAccepts) {
    const StepCase& c = GetParam();
    vxg.turnoutNumber = c.turnout;
    vxg.curveRadius = c.radius;
    vxg.trackCenters = c.centres;
    hold(c.tool);
    press(c.key, c.presses);
    EXPECT_EQ(vxg.turnoutNumber, c.turnoutAfter);
    EXPECT_EQ(vxg.curveRadius, c.radiusAfter);
    release();
    // The keys' values outlive the interaction.
    EXPECT_EQ(vxg.turnoutNumber, c.turnoutAfter);
    EXPECT_EQ(vxg.curveRadius, c.radiusAfter);
}

constexpr auto kUp = hdi::core::UpArrowVirtualKey;
constexpr auto kDown = hdi::core::DownArrowVirtualKey;

INSTANTIATE_TEST_SUITE_P(Cases, ArrowSteps,
                         testing::Values(StepCase{"TurnoutUp", "Turnout Tool", 6, 24, 2, kUp, 1, 6.5, 24},
                                         StepCase{"CrossoverDown", "Crossover Tool", 6, 24, 2, kDown, 3, 4.5, 24},
                                         StepCase{"TurnoutDownStopsAtTwo", "Turnout Tool", 3, 24, 2, kDown, 5, 2, 24},
                                         StepCase{"TurnoutUpStopsAtTwenty", "Turnout Tool", 19, 24, 2, kUp, 5, 20, 24},
                                         StepCase{"CurveUpByTheTrackCentres", "Curve Tool", 6, 24, 2.5, kUp, 2, 6, 29},
                                         StepCase{"CurveUpStopsBelowTwelveHundred", "Curve Tool", 6, 1195, 4, kUp, 3, 6,
                                                  1199},
                                         StepCase{"CurveDownToOne", "Curve Tool", 6, 3, 2, kDown, 1, 6, 1},
                                         StepCase{"CurveDownNotFromOne", "Curve Tool", 6, 3, 2, kDown, 2, 6, 1},
                                         StepCase{"CurveDownNeverBelowOne", "Curve Tool", 6, 3, 9, kDown, 1, 6, 3},
                                         StepCase{"CurveDownNotFromTwo", "Curve Tool", 6, 2, 0.5, kDown, 1, 6, 2},
                                         StepCase{"LineIgnoresUpAndDown", "Line Tool", 6, 24, 2, kUp, 2, 6, 24},
                                         StepCase{"StubIgnoresUpAndDown", "Stub Tool", 6, 24, 2, kDown, 2, 6, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragKeys, UpAndDownRefreshThePanel) {
    hold("Turnout Tool");
    press(kUp);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"6-1/2", "1/4", "2", "24", "90"}));
    release();
}

// The diameter commands work whether or not the mouse is held, rewrite only the one field they
// change, and take no step the panel would refuse.
struct DiameterCase {
    const char* name;
    const char* tool;
    double turnout, radius;
    bool increase;
    double turnoutAfter, radiusAfter;
    const char* turnoutText;  // the turnout field afterwards ("6" is its initial text)
    const char* radiusText;   // the radius field afterwards ("30" is its initial text)
};

void PrintTo(const DiameterCase& c, std::ostream* os) { *os << c.name; }

class DiameterCommands : public DrawTest, public testing::WithParamInterface<DiameterCase> {};

TEST_P(DiameterCommands, StepTheNumberOrRadiusAndRewriteItsField) {
    const DiameterCase& c = GetParam();
    vxg.turnoutNumber = c.turnout;
    vxg.curveRadius = c.radius;
    ASSERT_TRUE(plugins().selectTool(c.tool));
    const bool sent = c.increase ? plugins().increaseDiameter() : plugins().decreaseDiameter();
    EXPECT_EQ(sent, std::string(c.tool) != "Line Tool" && std::string(c.tool) != "Stub Tool");
    EXPECT_EQ(vxg.turnoutNumber, c.turnoutAfter);
    EXPECT_EQ(vxg.curveRadius, c.radiusAfter);
    EXPECT_EQ(text(plugin_test::kTurnoutCombo), c.turnoutText);
    EXPECT_EQ(text(plugin_test::kRadiusCombo), c.radiusText);
    // Nothing else of the panel is refreshed.
    EXPECT_EQ(text(plugin_test::kGaugeCombo), "2.0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiameterCommands,
    testing::Values(DiameterCase{"TurnoutIncrease", "Turnout Tool", 6, 24, true, 6.5, 24, "6-1/2", "30"},
                    DiameterCase{"CrossoverDecrease", "Crossover Tool", 6, 24, false, 5.5, 24, "5-1/2", "30"},
                    DiameterCase{"TurnoutNotBelowTwo", "Turnout Tool", 2, 24, false, 2, 24, "6", "30"},
                    DiameterCase{"TurnoutNotAboveTwenty", "Turnout Tool", 20, 24, true, 20, 24, "6", "30"},
                    DiameterCase{"CurveIncrease", "Curve Tool", 6, 24, true, 6, 25, "6", "25"},
                    DiameterCase{"CurveNotAboveTwelveHundred", "Curve Tool", 6, 1199.5, true, 6, 1199.5, "6", "30"},
                    DiameterCase{"CurveDecrease", "Curve Tool", 6, 24.5, false, 6, 23.5, "6", "23-1/2"},
                    DiameterCase{"CurveDecreaseOnlyAboveTwo", "Curve Tool", 6, 2, false, 6, 2, "6", "30"},
                    DiameterCase{"CurveDecreaseToOneAndAHalf", "Curve Tool", 6, 2.5, false, 6, 1.5, "6", "1-1/2"},
                    DiameterCase{"LineGetsNoCommand", "Line Tool", 6, 24, true, 6, 24, "6", "30"},
                    DiameterCase{"StubGetsNoCommand", "Stub Tool", 6, 24, false, 6, 24, "6", "30"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragKeys, DiameterCommandsWorkDuringADragToo) {
    hold("Turnout Tool");
    EXPECT_TRUE(plugins().increaseDiameter());
    EXPECT_EQ(vxg.turnoutNumber, 6.5);
    release();
}

// The cursor over nothing, a segment or an anchor, for each tool: image 16000 + 2t + 10k.
TEST_F(DragKeys, TheCursorTableCoversEveryToolAndWhatLiesUnderTheCursor) {
    trackPath({{0, 0}, {200, 0}});
    const struct {
        const char* tool;
        int t;
    } tools[] = {{"Turnout Tool", 0}, {"Crossover Tool", 1}, {"Curve Tool", 2}, {"Stub Tool", 3}, {"Line Tool", 4}};
    const struct {
        ArtboardPoint at;
        int k;
    } places[] = {{{100, 50}, 0}, {{100, 5}, 1}, {{200, 4}, 2}};  // within 6 pixels of the track
    for (const auto& tool : tools) {
        ASSERT_TRUE(plugins().selectTool(tool.tool));
        for (const auto& place : places) {
            ASSERT_TRUE(plugins().track(place.at));
            EXPECT_EQ(
                plugins().cursor(),
                (host::CursorRecord{
                    host::CursorRecord::Image, static_cast<std::int16_t>(16000 + 2 * tool.t + 10 * place.k), {7, 7}}))
                << tool.tool << " at " << place.at.x << ", " << place.at.y;
        }
    }
}

TEST_F(DragKeys, TheDragCursorShowsWhileTheMouseIsHeldAndTheToolCursorAfter) {
    trackPath({{0, 0}, {200, 0}});
    driver = UserDrag("Crossover Tool");
    driver.mouseDown({100, 0});
    EXPECT_EQ(plugins().cursor(), (host::CursorRecord{host::CursorRecord::Builtin, 20, {}}));
    driver.drag({150, 50});
    EXPECT_EQ(plugins().cursor().id, 20);
    driver.mouseUp({200, 1}, 0);  // released over the track's end
    EXPECT_EQ(plugins().cursor().id, 16022);
}

TEST_F(DragKeys, TheZoomSetsTheCursorsReachInViewPixels) {
    trackPath({{0, 0}, {200, 0}});
    ASSERT_TRUE(plugins().selectTool("Line Tool"));
    ASSERT_TRUE(plugins().track({100, 5}));
    EXPECT_EQ(plugins().cursor().id, 16018);
    doc->zoom = 0.5;  // 5 points are 2.5 pixels: within reach
    ASSERT_TRUE(plugins().track({100, 10}));
    EXPECT_EQ(plugins().cursor().id, 16018);
    doc->zoom = 2;  // 5 points are 10 pixels: out of reach
    ASSERT_TRUE(plugins().track({100, 5}));
    EXPECT_EQ(plugins().cursor().id, 16008);
}

// The annotation: the drawing call's text, in red and the small font, 5 pixels right of and below
// the cursor in the view.
TEST_F(DragKeys, TheAnnotationStandsBesideTheCursorInRed) {
    doc->zoom = 2;
    doc->viewOrigin = {10, 20};
    hold("Turnout Tool");
    driver.drag({60, 30});
    const auto& texts = plugins().annotations();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "No. 6");
    EXPECT_EQ(texts[0].at, hdi::core::Point((60 - 10) * 2 + 5, (30 - 20) * 2 + 5));
    EXPECT_EQ(texts[0].color, hdi::core::Color(1, 0, 0));
    EXPECT_EQ(texts[0].font, 5);
    EXPECT_FALSE(texts[0].bottomMargin);
    EXPECT_EQ(texts[0].annotator, "AnnoSampleAnnotatorID");
    release();
    EXPECT_TRUE(plugins().annotations().empty()) << "the annotator is off after mouse-up";
}

TEST_F(DragKeys, TheMeasurementIsAnnotatedOnTwoLines) {
    hold("Line Tool");
    driver.drag({0, -72}, hdi::core::CommandModifierKey);
    ASSERT_EQ(plugins().annotations().size(), 1u);
    EXPECT_EQ(plugins().annotations()[0].text, "48\"\n90\xC2\xB0");
    release();
}

TEST_F(DragKeys, WithAnnotationsHiddenTheAnnotatorIsNeverOn) {
    ui().chooseFlyoutItem(plugin_test::kPanel, "Show/Hide annotations");
    ASSERT_FALSE(vxg.showAnnotations);
    const std::size_t before = plugins().annotationMessages();
    hold("Turnout Tool");
    driver.drag({60, 0});
    EXPECT_TRUE(plugins().annotations().empty());
    EXPECT_EQ(plugins().annotationMessages(), before);
    release();
}

}  // namespace
}  // namespace draw_test
