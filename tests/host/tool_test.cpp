// The host's tools: numbers, groups and toolsets in the palette, options, handles and selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePlugin.h"
#include "hdi/core/Plugin.h"
#include "hdi/core/Tool.h"
#include "host/Plugins.h"

using namespace hdi::core;
using testing_support::FakePlugin;
using testing_support::FnCallback;

namespace {

using Numbers = std::vector<std::int16_t>;

class ToolTest : public testing_support::PluginHostTest {
protected:
    // The palette as groups of toolsets of tool titles.
    std::vector<std::vector<std::vector<std::string>>> paletteTitles() {
        std::vector<std::vector<std::vector<std::string>>> out;
        for (const auto& group : plugins().palette()) {
            out.emplace_back();
            for (const auto& toolset : group.toolsets) {
                out.back().emplace_back();
                // Toolsets store tool numbers, and each one is looked up with findTool, so the
                // palette must name only tools the host still knows.
                for (std::int16_t n : toolset.tools) out.back().back().push_back(plugins().findTool(n)->title);
            }
        }
        return out;
    }
};

TEST_F(ToolTest, ToolsJoinTheGroupAndToolsetTheyName) {
    FakePlugin& a = load("A");
    FakePlugin& b = load("B");
    Tool first, second, third, fourth;
    // Each later tool is built from the one before, with that tool as its toolset, so Second and
    // Third join First's toolset; numbers follow creation order from 1.
    a.atStartup = [&] {
        first = Tool(-2, -2, "First", "First tip", 17000, 17020, Tool::DefaultToolOptions);
        second = Tool(first, &first, "Second", "Second", 17002, 17022, Tool::DefaultToolOptions);
        third = Tool(second, &second, "Third", "Third", 17004, 17024, Tool::DefaultToolOptions);
    };
    // A sibling that started later joins the first tool's group in a toolset of its own, then
    // opens a group of its own (a number that names no tool counts as none).
    b.atStartup = [&] {
        // Fourth names First's group by number but no toolset, so it gets a toolset there. Fifth
        // follows Fourth's group with a null toolset and gets another.
        fourth = Tool(first.number(), -2, "Fourth", "Fourth", 0, 0, Tool::TrackCursorToolOption);
        Tool(fourth, nullptr, "Fifth", "Fifth", 0, 0, Tool::TrackCursorToolOption);
        Tool(4711, -2, "Sixth", "Sixth", 0, 0, Tool::TrackCursorToolOption);
    };
    plugins().startUp();

    using Palette = std::vector<std::vector<std::vector<std::string>>>;
    EXPECT_EQ(paletteTitles(), (Palette{{{"First", "Second", "Third"}, {"Fourth"}, {"Fifth"}}, {{"Sixth"}}}));
    EXPECT_EQ(first.number(), 1);
    EXPECT_EQ(second.number(), 2);
    EXPECT_EQ(fourth.number(), 4);

    const host::HostTool* t = plugins().findTool("First");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tip, "First tip");
    EXPECT_EQ(t->lightIconID, 17000);
    EXPECT_EQ(t->darkIconID, 17020);
    // The defaults read 33: the track-cursor bit 1 plus the 32 that the change-diameter option
    // brings, as the next test confirms.
    EXPECT_EQ(t->options, 33u);
    EXPECT_EQ(t->plugin, a.slot);
    // The internal name joins the owning plug-in's name and the tool's title with a colon.
    EXPECT_EQ(t->internalName, "A:First");
    EXPECT_EQ(plugins().findTool("Fourth")->plugin, b.slot);
}

TEST_F(ToolTest, OptionsBecomeExactlyTheBitsGiven) {
    Tool tool(-2, -2, "T", "T", 0, 0, Tool::DefaultToolOptions);
    // setOptions replaces the whole set: only the track-cursor bit, 1, is left of the defaults.
    tool.setOptions(Tool::TrackCursorToolOption);
    EXPECT_EQ(plugins().findTool("T")->options, 1u);
    tool.setOptions(Tool::TrackCursorToolOption | Tool::ChangeDiameterToolOption);
    EXPECT_EQ(plugins().findTool("T")->options, 33u);
}

TEST_F(ToolTest, CopiesShareTheToolAndDestroyEmptiesThemAll) {
    Tool empty;
    // A default Tool is empty and reports -2, the number the palette tests pass for no tool;
    // setting options on it or destroying it changes nothing.
    EXPECT_EQ(empty.number(), -2);
    empty.setOptions(Tool::TrackCursorToolOption);  // ignored
    empty.destroy();

    Tool tool(-2, -2, "T", "T", 0, 0, Tool::DefaultToolOptions);
    Tool copy = tool;
    Tool assigned;
    assigned = copy;
    EXPECT_EQ(assigned.number(), tool.number());
    assigned.setOptions(Tool::TrackCursorToolOption);
    EXPECT_EQ(plugins().findTool(tool.number())->options, 1u);

    ASSERT_TRUE(plugins().selectTool("T"));
    // Destroying through one copy empties every copy and removes the tool from the host, clearing
    // the current tool and leaving the palette empty.
    copy.destroy();
    EXPECT_EQ(tool.number(), -2);
    EXPECT_EQ(assigned.number(), -2);
    EXPECT_EQ(plugins().findTool("T"), nullptr);
    EXPECT_EQ(plugins().currentTool(), nullptr);
    EXPECT_TRUE(plugins().palette().empty());

    // Numbers are never reused.
    EXPECT_EQ(Tool(-2, -2, "U", "U", 0, 0, Tool::DefaultToolOptions).number(), 2);
}

TEST_F(ToolTest, SelectingAToolMakesItCurrentAndRunsItsSelectionCallback) {
    FakePlugin& a = load("A");
    std::vector<std::string> selected;
    Tool one, two;
    a.atStartup = [&] {
        one = Tool(-2, -2, "One", "One", 0, 0, Tool::DefaultToolOptions);
        two = Tool(one, &one, "Two", "Two", 0, 0, Tool::DefaultToolOptions);
        auto report = [&] {
            // The callback reads the current tool, so the host has made the new tool current
            // before it runs the callback.
            Tool current = *Plugin::instance()->currentTool();
            selected.push_back(plugins().findTool(current.number())->title);
        };
        one.setSelectionCallback(FnCallback(report));
        two.setSelectionCallback(FnCallback(report));
    };
    plugins().startUp();
    EXPECT_EQ(plugins().currentTool(), nullptr);
    // Before any selection the host has no current tool, and the plug-in side returns an empty
    // Tool numbered -2.
    EXPECT_EQ(a.plugin->currentTool()->number(), -2);

    EXPECT_TRUE(plugins().selectTool("Two"));
    EXPECT_TRUE(plugins().selectTool(one.number()));
    EXPECT_TRUE(plugins().selectTool("One"));  // selecting it again is a selection too
    EXPECT_EQ(selected, (std::vector<std::string>{"Two", "One", "One"}));
    EXPECT_EQ(plugins().currentTool()->number, one.number());
    EXPECT_EQ(a.plugin->currentTool()->number(), one.number());

    // An unknown title or number is refused and leaves the current tool and the selection list
    // unchanged.
    EXPECT_FALSE(plugins().selectTool("Nine"));
    EXPECT_FALSE(plugins().selectTool(std::int16_t(99)));
    EXPECT_EQ(plugins().currentTool()->number, one.number());
}

}  // namespace
