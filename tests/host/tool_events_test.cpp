// The events of the current tool: their order and gates, the undo of a tool interaction, the
// recorded locations and hit tests, modifier keys, snapping, the diameter commands and cursors.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FakePlugin.h"
#include "hdi/core/AiPreferences.h"
#include "hdi/core/Art.h"
#include "hdi/core/Cursor.h"
#include "hdi/core/Draw.h"
#include "hdi/core/HitData.h"
#include "hdi/core/Illustrator.h"
#include "hdi/core/Plugin.h"
#include "hdi/core/Tool.h"
#include "host/Document.h"
#include "host/Plugins.h"

using namespace hdi::core;
using testing_support::FakePlugin;
using testing_support::FnCallback;

namespace {

using Strings = std::vector<std::string>;

// A plug-in with one tool that records each event and draws a short line at the event's location,
// as a drawing tool draws its preview.
class ToolEventsTest : public testing_support::PluginHostTest {
protected:
    void SetUp() override {
        PluginHostTest::SetUp();
        FakePlugin& a = load("A");
        // This body runs only inside plugins().startUp(), so plugin and tool stay empty until
        // then, and options is read at that moment; tests that change options must do so before
        // start().
        a.atStartup = [this, &a] {
            plugin = a.plugin;
            tool = Tool(-2, -2, "Pen", "Pen", 0, 0, options);
            // Each callback records its name. Only the button events draw, and only while drawing
            // is on; they draw a one-point line from the current tool's cursor location, which is
            // the snapped location where snapping applies.
            auto on = [this](const char* what, bool draws) {
                return FnCallback([this, what, draws] {
                    events.push_back(what);
                    if (draws && drawing) {
                        const ArtboardPoint at = plugin->currentTool()->cursorLoc();
                        draw::line(at, at.offset(1, 0));
                    }
                });
            };
            tool.setSelectionCallback(on("select", false));
            tool.setTrackCallback(on("track", false));
            tool.setMouseDownCallback(on("down", true));
            tool.setDragCallback(on("drag", true));
            tool.setMouseUpCallback(on("up", true));
            tool.setIncreaseDiameterCallback(on("bigger", false));
            tool.setDecreaseDiameterCallback(on("smaller", false));
        };
    }
    // Clearing events after selectTool drops the "select" entry that selecting Pen records, so
    // each test's expected list starts with its own first event.
    void start() {
        plugins().startUp();
        ASSERT_TRUE(plugins().selectTool("Pen"));
        events.clear();
    }
    // Where each line the tool drew starts, topmost first.
    std::vector<ArtboardPoint> lines() const {
        std::vector<ArtboardPoint> out;
        // Each path contributes the anchor of its first segment, so the tool's one-point lines and
        // the test's longer lines both show up by their start.
        for (const ArtObject* p : doc->paths()) out.push_back(p->segs().front().p);
        return out;
    }

    Tool::Options options = Tool::DefaultToolOptions;
    bool drawing = true;  // off where the tool's lines would stand in the way of hit tests
    Plugin* plugin = nullptr;
    Tool tool;
    Strings events;
};

TEST_F(ToolEventsTest, EachDragButTheFirstAndTheMouseUpStartFromTheDocumentBeforeTheInteraction) {
    start();
    ArtObject* before = line({{0, 100}, {50, 100}});
    using Points = std::vector<ArtboardPoint>;

    ASSERT_TRUE(plugins().mouseDown({10, 10}));
    EXPECT_TRUE(doc->inInteraction());
    EXPECT_EQ(lines(), (Points{{10, 10}, {0, 100}}));
    ASSERT_TRUE(plugins().drag({20, 20}));
    EXPECT_EQ(lines(), (Points{{20, 20}, {10, 10}, {0, 100}})) << "the mouse-down's art stays beside the first drag's";
    // From the second drag on, each event starts from the document as it was before the
    // mouse-down, so the art at (10,10) and (20,20) is gone and only the newest line stands above
    // the line at (0,100).
    ASSERT_TRUE(plugins().drag({30, 30}));
    EXPECT_EQ(lines(), (Points{{30, 30}, {0, 100}}));
    ASSERT_TRUE(plugins().drag({40, 40}));
    EXPECT_EQ(lines(), (Points{{40, 40}, {0, 100}}));
    ASSERT_TRUE(plugins().mouseUp({50, 50}));
    EXPECT_EQ(lines(), (Points{{50, 50}, {0, 100}}));
    EXPECT_FALSE(doc->inInteraction());
    EXPECT_TRUE(host::isLiveArt(before));
    EXPECT_EQ(events, (Strings{"down", "drag", "drag", "drag", "up"}));

    // A click without a drag: the mouse-up undoes the mouse-down's art.
    ASSERT_TRUE(plugins().mouseDown({60, 60}));
    ASSERT_TRUE(plugins().mouseUp({61, 61}));
    // The finished interaction at (50,50) now belongs to the starting document and survives; only
    // the art from the mouse-down at (60,60) is undone and replaced by the mouse-up's line.
    EXPECT_EQ(lines(), (Points{{61, 61}, {50, 50}, {0, 100}}));
}

TEST_F(ToolEventsTest, EventsOutOfTurnAreNotSent) {
    start();
    // With no mouse-down there is no interaction to drag in or finish, so both calls return false
    // and no callback runs.
    EXPECT_FALSE(plugins().drag({1, 1}));
    EXPECT_FALSE(plugins().mouseUp({1, 1}));
    ASSERT_TRUE(plugins().mouseDown({1, 1}));
    // While the button is down, a second mouse-down, a track and even reselecting the tool are
    // refused, which keeps "select" out of the list checked below.
    EXPECT_FALSE(plugins().mouseDown({2, 2}));
    EXPECT_FALSE(plugins().track({2, 2})) << "track is a move without a button";
    EXPECT_FALSE(plugins().selectTool("Pen"));
    ASSERT_TRUE(plugins().mouseUp({2, 2}));
    EXPECT_TRUE(plugins().track({3, 3}));
    EXPECT_EQ(events, (Strings{"down", "up", "track"}));

    app().closeDocument(doc);
    EXPECT_FALSE(plugins().track({3, 3})) << "no document, no tool events";
    EXPECT_FALSE(plugins().mouseDown({3, 3}));
    EXPECT_TRUE(plugins().increaseDiameter()) << "the diameter commands need no document";
}

TEST_F(ToolEventsTest, ATrackingToolGetsTrackEventsOnly) {
    // The palette tests show the defaults reading 33 and the track-cursor bit alone reading 1;
    // this set is expected to lack the track-cursor bit, so the host refuses the track and no
    // callback runs.
    options = Tool::ChangeDiameterToolOption;
    start();
    EXPECT_FALSE(plugins().track({1, 1}));
    EXPECT_TRUE(events.empty());
}

TEST_F(ToolEventsTest, DiameterCommandsReachOnlyToolsThatTakeThem) {
    start();
    EXPECT_TRUE(plugins().increaseDiameter());
    EXPECT_TRUE(plugins().decreaseDiameter());
    EXPECT_EQ(events, (Strings{"bigger", "smaller"}));

    tool.setOptions(Tool::TrackCursorToolOption);
    // The diameter callbacks are still set, yet the command is refused, so the option bit gates it
    // too.
    EXPECT_FALSE(plugins().increaseDiameter());

    // A tool without the diameter callbacks, as the line and stub tools are.
    Tool other(tool, &tool, "Plain", "Plain", 0, 0, Tool::DefaultToolOptions);
    ASSERT_TRUE(plugins().selectTool("Plain"));
    EXPECT_FALSE(plugins().increaseDiameter());
    EXPECT_FALSE(plugins().decreaseDiameter());
    // Only "bigger" and "smaller" remain: selecting Plain runs none of Pen's callbacks, and Plain
    // has none of its own.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ToolEventsTest, ThePluginSeesTheModifierKeysOfTheLastEvent) {
    start();
    struct Keys {
        std::uint32_t held;
        bool shift, command, option, control;
    };
    const Keys cases[] = {
        {0, false, false, false, false},
        {ShiftModifierKey, true, false, false, false},
        {CommandModifierKey | OptionModifierKey, false, true, true, false},
        {ControlModifierKey, false, false, false, true},
        {ShiftModifierKey | CommandModifierKey | OptionModifierKey | ControlModifierKey, true, true, true, true},
    };
    // One mouse-down opens the interaction; each drag then carries its own modifier bits, which
    // the host reports through the tool's accessors and through modifierKeysPressed().
    ASSERT_TRUE(plugins().mouseDown({0, 0}));
    for (const Keys& k : cases) {
        SCOPED_TRACE(k.held);
        ASSERT_TRUE(plugins().drag({5, 5}, k.held));
        const Tool* current = plugin->currentTool();
        EXPECT_EQ(current->shiftKeyDown(), k.shift);
        EXPECT_EQ(current->commandKeyDown(), k.command);
        EXPECT_EQ(current->optionKeyDown(), k.option);
        EXPECT_EQ(current->controlKeyDown(), k.control);
        EXPECT_EQ(modifierKeysPressed(), k.held);
    }
    ASSERT_TRUE(plugins().mouseUp({5, 5}));
    EXPECT_FALSE(tool.shiftKeyDown()) << "released at the mouse-up";
}

TEST_F(ToolEventsTest, MouseDownLocationsAreRecordedOnlyWhereTheUserMayDraw) {
    // Pen's own lines would lie at (50,4) and could be hit instead of the test line.
    drawing = false;
    start();
    ArtObject* track = line({{0, 0}, {100, 0}});
    ASSERT_TRUE(plugins().mouseDown({50, 4}));
    ASSERT_TRUE(plugins().mouseUp({50, 4}));
    // Index 0 is the only recorded mouse-down. With tolerance 6 the click 4 above the line hits
    // its segment at (50,0). Index 1 yields null, and tolerance 2 still returns a record, one of
    // NoHitType.
    std::unique_ptr<HitData> hit = tool.mouseDownHitData(0, SegPointOrSegmentHitRequest, 6.0);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->hitType(), SegmentHitType);
    EXPECT_EQ(hit->art()->aiArtHandle(), track);
    EXPECT_POINT_NEAR(hit->point(), ArtboardPoint(50, 0));
    EXPECT_EQ(tool.mouseDownHitData(1, SegPointOrSegmentHitRequest, 6.0), nullptr);
    EXPECT_EQ(tool.mouseDownHitData(0, SegPointOrSegmentHitRequest, 2.0)->hitType(), NoHitType);

    tool.resetCursorLocs();
    EXPECT_EQ(tool.mouseDownHitData(0, SegPointOrSegmentHitRequest, 6.0), nullptr);
    EXPECT_TRUE(plugins().findTool("Pen")->mouseUpLocs.empty());

    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked layer" : "hidden layer");
        // The first pass locks a visible layer and the second hides an unlocked one; either way
        // nothing is recorded, yet the callbacks run.
        doc->currentLayer()->locked = locked;
        doc->currentLayer()->visible = locked;
        ASSERT_TRUE(plugins().mouseDown({50, 4}));
        EXPECT_EQ(tool.mouseDownHitData(0, SegPointOrSegmentHitRequest, 6.0), nullptr);
        ASSERT_TRUE(plugins().mouseUp({50, 4}));
        EXPECT_TRUE(plugins().findTool("Pen")->mouseDownLocs.empty());
        EXPECT_TRUE(plugins().findTool("Pen")->mouseUpLocs.empty());
        EXPECT_EQ(events.back(), "up") << "the callbacks still run";
    }
}

TEST_F(ToolEventsTest, TheCursorHitTestIsNeverNullAndMeasuresInViewPixels) {
    start();
    line({{0, 0}, {100, 0}});
    // The cursor is 3 points above the line. With pixels equal to points, 4 pixels cover that and
    // hit at (30,0), while 2 pixels miss and return a record holding the cursor point itself.
    ASSERT_TRUE(plugins().track({30, 3}));
    std::unique_ptr<HitData> near = tool.cursorHitData(AllButGuidesHitRequest, 4.0);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->hitType(), SegmentHitType);
    EXPECT_POINT_NEAR(near->point(), ArtboardPoint(30, 0));

    std::unique_ptr<HitData> missed = tool.cursorHitData(AllButGuidesHitRequest, 2.0);
    ASSERT_NE(missed, nullptr);
    EXPECT_FALSE(missed->hit());
    EXPECT_POINT_NEAR(missed->point(), ArtboardPoint(30, 3));

    doc->zoom = 2.0;  // 4 pixels are now 2 points
    // At zoom 2, 4 pixels reach 2 points, short of the 3-point gap, while 6 pixels reach exactly
    // 3, which counts as a hit.
    EXPECT_FALSE(tool.cursorHitData(AllButGuidesHitRequest, 4.0)->hit());
    EXPECT_TRUE(tool.cursorHitData(AllButGuidesHitRequest, 6.0)->hit());
}

TEST_F(ToolEventsTest, LocationsSnapToAnchorsWhenThePluginAskedAndTheHostSnaps) {
    drawing = false;
    plugins().startUp();
    plugin->setToolsSnapToArt(true);
    ASSERT_TRUE(plugins().selectTool("Pen"));
    line({{10, 10}, {100, 10}});

    struct Case {
        bool pluginAsks, hostSnaps;
        double zoom;
        ArtboardPoint at, expected;
    };
    // Distances are in view pixels. (11.5,11) is about 1.8 points from the anchor (10,10), so at
    // zoom 1 it snaps; (12.5,10) is 2.5 away on the segment and stays. At zoom 4, (10.3,10.3) is
    // about 1.7 pixels off and snaps, while (11,10) is 4 pixels off. If either side turns snapping
    // off, (11,11) stays.
    const Case cases[] = {
        {true, true, 1.0, {11.5, 11}, {10, 10}},    // within 2 pixels of the anchor
        {true, true, 1.0, {12.5, 10}, {12.5, 10}},  // beyond them: segments do not snap
        {true, true, 4.0, {10.3, 10.3}, {10, 10}},  // 1.7 pixels at zoom 4
        {true, true, 4.0, {11, 10}, {11, 10}},      // 4 pixels away at zoom 4
        {true, false, 1.0, {11, 11}, {11, 11}},    {false, true, 1.0, {11, 11}, {11, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " zoom " << c.zoom);
        plugin->setToolsSnapToArt(c.pluginAsks);
        plugins().setSnapping(c.hostSnaps);
        doc->zoom = c.zoom;
        ASSERT_TRUE(plugins().mouseDown(c.at));
        EXPECT_EQ(tool.cursorLoc(), c.expected);
        // The recorded mouse-down location is the snapped one, the same value the tool reports,
        // and a drag at the same spot snaps again.
        EXPECT_EQ(plugins().findTool("Pen")->mouseDownLocs.back(), c.expected);
        ASSERT_TRUE(plugins().drag(c.at));
        EXPECT_EQ(tool.cursorLoc(), c.expected);
        ASSERT_TRUE(plugins().mouseUp(c.at));
        tool.resetCursorLocs();
    }
}

TEST_F(ToolEventsTest, TheDriverSetsTheHostsConstrainAngle) {
    // The angle set by the test driver is read back as a float preference under "constrain/angle"
    // with an empty prefix.
    plugins().setConstrainAngle(30.0);
    double degrees = 0.0;
    ASSERT_TRUE(Illustrator::instance()->preferences()->getFloatPref("", "constrain/angle", degrees));
    EXPECT_EQ(degrees, 30.0);
}

TEST_F(ToolEventsTest, TheHostShowsTheCursorEnabledLast) {
    start();
    EXPECT_EQ(plugins().cursor().kind, host::CursorRecord::None);
    // An image cursor is recorded by its resource number 16010 and its hot spot (7,7), while the
    // named built-in below is recorded as built-in id 20 with no hot spot.
    Cursor(16010, Point(7, 7)).enable();
    EXPECT_EQ(plugins().cursor(), (host::CursorRecord{host::CursorRecord::Image, 16010, Point(7, 7)}));
    Cursor(Cursor::HostCursor4055).enable();
    EXPECT_EQ(plugins().cursor(), (host::CursorRecord{host::CursorRecord::Builtin, 20, Point()}));
    Cursor().enable();
    EXPECT_EQ(plugins().cursor().id, 20) << "an empty cursor changes nothing";
}

}  // namespace
