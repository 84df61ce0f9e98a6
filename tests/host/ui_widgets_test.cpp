/*
 * Exercises the host's panel and widget model through the plug-in's widget handles. PanelOwner
 * builds a panel the way the plug-in does, with each widget's callback bound to a member function
 * that appends to events. The tests drive the host with Ui::perform and related calls as a user
 * would. They check that copied handles share one widget, that the program's changes run no
 * callback while the user's edits do, where widgets sit, and how one focus is kept for the whole
 * host. They also check how keystrokes reach a text field and how failures quote what was looked
 * for; every test starts with the Track panel built and shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "hdi/core/Button.h"
#include "hdi/core/Checkbox.h"
#include "hdi/core/ComboBox.h"
#include "hdi/core/Flyout.h"
#include "hdi/core/Label.h"
#include "hdi/core/Panel.h"
#include "hdi/core/TextField.h"
#include "host/Ui.h"

using namespace hdi::core;
using host::UiAction;
using host::WidgetQuery;

namespace {

// A panel as the plug-in builds one: a label that focuses its field, a field with both callbacks,
// a combo box, a button and a flyout, every handler a member function.
struct PanelOwner {
    // Default handles stay empty until build assigns the real widgets; the callbacks read them, so
    // build must run before any action reaches them.
    Panel panel;
    Label label;
    TextField field;
    ComboBox combo;
    Flyout flyout;
    // Each callback appends one line here, so a test can compare the whole sequence of callbacks
    // at once.
    std::vector<std::string> events;

    void build() {
        // The frame test expects this panel to measure 240 by 82.
        panel = Panel("Track", Size(Panel::typicalWidth, 82), false, false, 16600, 16604);
        label = Label(Point(6, 9), "Turnouts:", 52);
        // Clicking this label moves the focus into the field, as labelClicked shows.
        label.setClickCallback(__Callback<PanelOwner>(this, &PanelOwner::labelClicked));
        panel.addWidget(label);
        field = TextField(Point(54, 6), "6", 56);
        field.setValueChangingCallback(__Callback<PanelOwner>(this, &PanelOwner::changing));
        field.setValueChangedCallback(__Callback<PanelOwner>(this, &PanelOwner::changed));
        panel.addWidget(field);
        // Starts showing "30", a text that is no entry; the first entry is enabled and the second
        // disabled, which the choose test relies on.
        combo = ComboBox::ComboBoxWithValue(
            Point(152, 6), 74, {ListEntry("R11", "11 (22)", nullptr, true), ListEntry("R12", "12", nullptr, false)},
            "30");
        combo.setAlignment(CenterAlignment);
        combo.setValueChangedCallback(__Callback<PanelOwner>(this, &PanelOwner::comboChanged));
        panel.addWidget(combo);
        // A local handle: the button stays in the panel after it goes out of scope, so its click
        // still reaches pressed.
        Button defaults(Point(152, 54), "Defaults", 74);
        defaults.setClickCallback(__Callback<PanelOwner>(this, &PanelOwner::pressed));
        panel.addWidget(defaults);
        // The first argument is the ID that currentID reports; chooseFlyoutItem matches the
        // display text.
        flyout.pushEntry(ListEntry("1", "Set as document defaults", nullptr, true));
        flyout.pushEntry(ListEntry("5", "Show/Hide annotations", nullptr, true));
        flyout.setSelectionMadeCallback(__Callback<PanelOwner>(this, &PanelOwner::flyoutChosen));
        panel.setFlyoutMenu(flyout);
    }

    void labelClicked() { field.focus(); }
    // Logs the key just typed and the whole text after it, for example "changing 9 -> 69" when 9
    // is typed after 6.
    void changing() { events.push_back("changing " + field.lastCharTyped() + " -> " + field.text()); }
    void changed() { events.push_back("changed " + field.text()); }
    void comboChanged() { events.push_back("combo " + combo.text()); }
    void pressed() { events.push_back("pressed"); }
    void flyoutChosen() { events.push_back("flyout " + flyout.currentID()); }
};

class UiWidgetsTest : public testing_support::HostTest {
protected:
    host::Ui& ui() { return app().ui(); }
    void SetUp() override {
        HostTest::SetUp();
        owner = std::make_unique<PanelOwner>();  // after the host's reset: its flyout is a host object
        owner->build();
        // The show logs "panel shown: Track", the first of the log lines later tests count from.
        ui().setPanelShown("Track", true);
    }
    std::unique_ptr<PanelOwner> owner;
};

TEST_F(UiWidgetsTest, CopiesShareTheWidgetAndDestroyEmptiesEveryHandle) {
    // A copy is another handle to the same field, not a second field.
    TextField copy = owner->field;
    copy.setText("8");
    EXPECT_EQ(owner->field.text(), "8");
    {
        Label temporary = owner->label;  // a handle going away leaves the widget in the panel
        temporary.setBold(true);
    }
    // Neither the bold change nor the end of the temporary handle touches the label's text.
    EXPECT_EQ(owner->label.text(), "Turnouts:");

    Panel other = owner->panel;
    // Destroying through any one handle destroys the panel and its widgets, and every other handle
    // then reads empty values.
    other.destroy();
    EXPECT_FALSE(owner->panel.visible());
    EXPECT_EQ(owner->field.text(), "");
    EXPECT_EQ(owner->label.frame(), Rect());
    // Changes through the emptied handles are ignored rather than bringing anything back.
    owner->field.setText("ignored");
    owner->panel.setVisible(true);
    EXPECT_EQ(owner->field.text(), "");
    EXPECT_TRUE(ui().panels().empty());
}

TEST_F(UiWidgetsTest, EmptyHandlesAnswerNothingAndIgnoreChanges) {
    TextField field;
    Checkbox box;
    Panel panel;
    // Each setter on a default handle does nothing, and each getter returns an empty or off value.
    field.setText("x");
    field.focus();
    box.setState(Checkbox::OnState);
    panel.addWidget(field);
    panel.setVisible(true);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(field.lastCharTyped(), "");
    EXPECT_EQ(box.state(), Checkbox::OffState);
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(ui().focusedWidget(), nullptr);
}

TEST_F(UiWidgetsTest, WidgetsSitAtTheirFramesWithTheUsualHeights) {
    // A field is 22 high and a label 16; the field spans x 54 to 110 (54 + 56) and y 6 to 28, with
    // y growing downward.
    EXPECT_EQ(owner->field.frame(), Rect(Point(54, 6), Size(56, 22)));
    EXPECT_EQ(owner->label.frame(), Rect(Point(6, 9), Size(52, 16)));
    EXPECT_EQ(owner->field.frame().topRight(), Point(110, 6));
    EXPECT_EQ(owner->field.frame().bottomLeft(), Point(54, 28));
    EXPECT_EQ(owner->field.frame().topLeft(), Point(54, 6));
    // An explicit height overrides the usual one.
    owner->label.setHeight(36);
    EXPECT_EQ(owner->label.frame().size.height, 36);

    const host::UiWindow* panel = ui().findWindow("Track");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size, Size(240, 82));
    // The point (60, 10) lies inside the field and past the label's right edge at 58 (6 + 52), so
    // the lookup finds the field.
    EXPECT_EQ(ui().findWidget(*panel, WidgetQuery::at({60, 10}))->text, "6");
    EXPECT_EQ(ui().findWidget(*panel, "Defaults")->kind, host::WidgetKind::Button);
    // Index 2 is the combo box, the third widget added after the label and the field.
    EXPECT_EQ(ui().findWidget(*panel, WidgetQuery::index(2))->alignment, CenterAlignment);
}

TEST_F(UiWidgetsTest, FocusIsOneForTheWholeHostAndBlurLeavesItWithThePanel) {
    const host::UiWindow* panel = ui().findWindow("Track");
    // Clicking the label runs labelClicked, which focuses the field showing 6.
    ASSERT_TRUE(ui().perform("Track", UiAction::click("Turnouts:")));
    EXPECT_EQ(ui().focusedWidget()->text, "6");

    owner->combo.focus();
    EXPECT_EQ(ui().focusedWidget()->text, "30");
    owner->field.blur();  // has no focus: nothing moves
    EXPECT_EQ(ui().focusedWidget()->text, "30");
    // Blurring the focused widget clears the widget focus, but the panel keeps the window focus.
    owner->combo.blur();
    EXPECT_EQ(ui().focusedWidget(), nullptr);
    EXPECT_EQ(ui().focusedWindow(), panel);

    owner->field.focus();
    owner->field.setEnabled(false);  // a disabled field gives the focus up and cannot take it
    EXPECT_EQ(ui().focusedWindow(), panel);
    EXPECT_EQ(ui().focusedWidget(), nullptr);
    owner->field.focus();
    EXPECT_EQ(ui().focusedWidget(), nullptr);
}

TEST_F(UiWidgetsTest, TextTheProgramSetsRunsNoCallbackWhileTheUsersEditsDo) {
    // setText and setCurrentValue are the program's changes: they update the text without running
    // any callback.
    owner->field.setText("7");
    owner->combo.setCurrentValue("1-1/2");
    EXPECT_TRUE(owner->events.empty());
    EXPECT_EQ(owner->combo.text(), "1-1/2");

    // ReplaceAll swaps the text for "8"; the next action appends ".5" one key at a time, and each
    // key runs the changing callback.
    ASSERT_TRUE(ui().perform("Track", UiAction::type(WidgetQuery::at({60, 10}), "8", UiAction::ReplaceAll)));
    ASSERT_TRUE(ui().perform("Track", UiAction::type(WidgetQuery::at({60, 10}), ".5")));
    // Ending the edit runs the changed callback once, with the final text.
    ASSERT_TRUE(ui().perform("Track", UiAction::endEditing(WidgetQuery::at({60, 10}))));
    EXPECT_EQ(owner->events,
              (std::vector<std::string>{"changing 8 -> 8", "changing . -> 8.", "changing 5 -> 8.5", "changed 8.5"}));
}

TEST_F(UiWidgetsTest, LeavingAFieldTheUserEditedEndsTheEdit) {
    // Typed text goes after the existing "6", giving "69".
    ASSERT_TRUE(ui().perform("Track", UiAction::type(WidgetQuery::at({60, 10}), "9")));
    // Clicking another widget ends the edit first, so changed runs before pressed.
    ASSERT_TRUE(ui().perform("Track", UiAction::click("Defaults")));
    EXPECT_EQ(owner->events, (std::vector<std::string>{"changing 9 -> 69", "changed 69", "pressed"}));

    owner->events.clear();
    ASSERT_TRUE(ui().perform("Track", UiAction::type(WidgetQuery::at({60, 10}), "1")));
    owner->combo.focus();  // the program moving the focus ends the edit without its callback
    ASSERT_TRUE(ui().perform("Track", UiAction::click("Defaults")));
    EXPECT_EQ(owner->events, (std::vector<std::string>{"changing 1 -> 691", "pressed"}));
}

// One keystroke case: the keys sent, the lastCharTyped each changing callback sees, and the
// field's text afterwards.
struct KeyCase {
    const char* name;
    std::string keys;
    std::vector<std::string> lastChars;
    std::string text;  // typed after "12"
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class KeystrokeTest : public UiWidgetsTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeystrokeTest, EachKeystrokeReachesTheFieldWithItsCharacter) {
    std::vector<std::string> seen;
    // Holds its own handle to the same field, so it reads lastCharTyped through the shared widget.
    struct Spy {
        TextField field;
        std::vector<std::string>* seen;
        void changing() { seen->push_back(field.lastCharTyped()); }
    } spy{owner->field, &seen};
    // The program sets this text, so no callback runs and the spy sees only the keys below.
    owner->field.setText("12");
    // Replaces the owner's changing callback, so the owner records nothing.
    owner->field.setValueChangingCallback(__Callback<Spy>(&spy, &Spy::changing));
    ASSERT_TRUE(ui().perform("Track", UiAction::type(WidgetQuery::at({60, 10}), GetParam().keys)));
    EXPECT_EQ(seen, GetParam().lastChars);
    EXPECT_EQ(owner->field.text(), GetParam().text);
}

// After "12", digits and letters append, two backspaces empty the field, and the arrows and
// forward delete leave it unchanged. A multi-byte character arrives as one keystroke whose
// lastCharTyped holds all its bytes, and each case expects one entry per key.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeystrokeTest,
    testing::Values(KeyCase{"Digits", "30", {"3", "0"}, "1230"},
                    KeyCase{
                        "Backspace", std::string(host::keys::Backspace) + host::keys::Backspace, {"\x7F", "\x7F"}, ""},
                    KeyCase{"Arrows",
                            std::string(host::keys::LeftArrow) + host::keys::RightArrow + host::keys::UpArrow +
                                host::keys::DownArrow,
                            {"\xEF\x9C\x82", "\xEF\x9C\x83", "\xEF\x9C\x80", "\xEF\x9C\x81"},
                            "12"},
                    KeyCase{"ForwardDelete", host::keys::ForwardDelete, {"\xEF\x9C\xA8"}, "12"},
                    KeyCase{"Letters", "ab", {"a", "b"}, "12ab"},
                    KeyCase{"NonAscii", "\xC3\xA9", {"\xC3\xA9"}, "12\xC3\xA9"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(UiWidgetsTest, AKeystrokeFilterSettingTheTextBackKeepsTheFieldAsItWas) {
    // The shape of a digits-only filter: accepted keys keep the text, others put the last one back.
    struct Filter {
        TextField field;
        std::string last = "7";
        void changing() {
            // Only the first byte of the key is tested; 0x7F and 0xEF are the lead bytes the Keys
            // cases report for Backspace and for the arrow and delete keys.
            const auto first = static_cast<unsigned char>(field.lastCharTyped()[0]);
            // An accepted key keeps the text and remembers it; any other key puts back the last
            // accepted text from inside the callback.
            if ((first >= '0' && first <= '9') || first == 0x7F || first == 0xEF) last = field.text();
            else field.setText(last);
        }
    } filter{owner->field};
    owner->field.setText("7");
    owner->field.setValueChangingCallback(__Callback<Filter>(&filter, &Filter::changing));
    ASSERT_TRUE(ui().perform("Track", UiAction::type(WidgetQuery::at({60, 10}), "1x")));
    // Trace: 1 is a digit, so last becomes "71"; x is rejected, and setText("71") restores the
    // text.
    EXPECT_EQ(owner->field.text(), "71");
    ASSERT_TRUE(ui().perform("Track", UiAction::type(WidgetQuery::at({60, 10}), std::string(host::keys::LeftArrow) +
                                                                                    host::keys::Backspace + "q")));
    // The arrow and Backspace are accepted, so their result "7" is remembered; q is rejected and
    // the text is set back to "7".
    EXPECT_EQ(owner->field.text(), "7");
}

TEST_F(UiWidgetsTest, ChoosingAnEntryPutsItsTextInAndRunsValueChanged) {
    // Entries are chosen by display text; the widget at (160, 10) is the combo box, whose frame
    // begins at x 152.
    ASSERT_TRUE(ui().perform("Track", UiAction::choose(WidgetQuery::at({160, 10}), "11 (22)")));
    EXPECT_EQ(owner->combo.text(), "11 (22)");
    EXPECT_EQ(owner->events, (std::vector<std::string>{"combo 11 (22)"}));

    // A disabled entry or a text that is no entry cannot be chosen.
    EXPECT_FALSE(ui().perform("Track", UiAction::choose(WidgetQuery::at({160, 10}), "12")));
    EXPECT_FALSE(ui().perform("Track", UiAction::choose(WidgetQuery::at({160, 10}), "13")));
    EXPECT_EQ(owner->combo.text(), "11 (22)");
    // Each refused choice adds one failure, two in all.
    EXPECT_EQ(ui().failures().size(), 2u);
}

TEST_F(UiWidgetsTest, TheFlyoutTellsWhichItemWasChosen) {
    // Nothing has been chosen yet, so there is no ID.
    EXPECT_EQ(owner->flyout.currentID(), "");
    ASSERT_TRUE(ui().chooseFlyoutItem("Track", "Show/Hide annotations"));
    ASSERT_TRUE(ui().chooseFlyoutItem("Track", "Set as document defaults"));
    // The callback reads the ID of the chosen entry, not its display text.
    EXPECT_EQ(owner->events, (std::vector<std::string>{"flyout 5", "flyout 1"}));
    EXPECT_FALSE(ui().chooseFlyoutItem("Track", "Nothing like it"));
    // Index 0 holds "panel shown: Track" from SetUp, so the first flyout choice is logged at index
    // 1.
    EXPECT_EQ(ui().logLines().at(1), "flyout: Track > Show/Hide annotations");
}

TEST_F(UiWidgetsTest, APanelShowsAndHidesAndAHiddenOneTakesNoActions) {
    EXPECT_TRUE(owner->panel.visible());
    // A hidden panel refuses user actions and flyout choices, logs a failure for each, and runs no
    // callback.
    owner->panel.setVisible(false);
    EXPECT_FALSE(owner->panel.visible());
    EXPECT_FALSE(ui().perform("Track", UiAction::click("Defaults")));
    EXPECT_FALSE(ui().chooseFlyoutItem("Track", "Show/Hide annotations"));
    EXPECT_TRUE(owner->events.empty());
    ASSERT_TRUE(ui().setPanelShown("Track", true));
    EXPECT_TRUE(owner->panel.visible());
    EXPECT_EQ(ui().logLines(),
              (std::vector<std::string>{"panel shown: Track", "panel hidden: Track",
                                        "FAILURE: \"Track\" cannot take the user's actions now (not shown)",
                                        "FAILURE: no flyout menu of a shown panel \"Track\" to choose from",
                                        "panel shown: Track"}));
}

// What the user looked for and did not find is quoted escaped and cut short: a failure names it
// without an escape sequence acting on the terminal or a huge text making a huge message.
TEST_F(UiWidgetsTest, AFailureQuotesTheTextItLookedForEscapedAndCutShort) {
    const std::string red = "\x1b[2J\x1b[31mRED";
    const std::string redShown = "\\u001b[2J\\u001b[31mRED";
    const std::string long100 = std::string(100, 'x');
    // A text longer than 80 characters is quoted cut to 80, with "..." after the closing quote.
    const std::string long80 = "\"" + std::string(80, 'x') + "\"...";
    EXPECT_FALSE(ui().perform("Track", UiAction::click(red)));
    EXPECT_FALSE(ui().perform("Track", UiAction::click(long100)));
    EXPECT_FALSE(ui().perform("Track", UiAction::choose(WidgetQuery::at({160, 10}), red)));
    // The panel name is escaped the same way in its own failure.
    EXPECT_FALSE(ui().perform("Track\x07", UiAction::click("Defaults")));
    EXPECT_FALSE(ui().chooseFlyoutItem("Track", red));
    EXPECT_EQ(
        ui().failures(),
        (std::vector<std::string>{
            "could not click \"" + redShown + "\" in \"Track\": no such widget",
            "could not click " + long80 + " in \"Track\": no such widget",
            "could not choose an entry of the widget at (160.000000, 10.000000) in \"Track\": no enabled entry \"" +
                redShown + "\"",
            "no panel or dialog \"Track\\u0007\" to act in",
            "the flyout menu of \"Track\" has no enabled item \"" + redShown + "\"",
        }));
}

TEST_F(UiWidgetsTest, ACheckboxClickTurnsItOnOrOffBeforeItsCallback) {
    struct Box {
        Checkbox box;
        std::vector<int> states;
        void clicked() { states.push_back(box.state()); }
    } b{Checkbox(Point(20, 76), "Check for updates every", 165, Checkbox::MixedState), {}};
    b.box.setClickCallback(__Callback<Box>(&b, &Box::clicked));
    // Added after build, the checkbox can be found by its text when clicked.
    owner->panel.addWidget(b.box);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ui().perform("Track", UiAction::click("Check for updates every")));
    // Each click sets the new state before the callback reads it: from mixed the states go 1, then
    // 0, then 1.
    EXPECT_EQ(b.states, (std::vector<int>{1, 0, 1}));
    b.box.setState(Checkbox::OffState);  // the program's change runs nothing
    EXPECT_EQ(b.states.size(), 3u);
}

}  // namespace
