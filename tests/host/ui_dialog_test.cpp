/*
 * Drives modal dialogs through the host's scripted interface: each test queues a list of UiActions
 * for a dialog title, and show() plays them in order. It returns once a button callback dismisses
 * the dialog, or once the host closes the dialog itself and records a failure. Two helper structs
 * build dialogs whose click, edit and keystroke callbacks append to an events vector that the
 * tests compare. The tests also read the host's log, focus, widget frames and alerts, and check
 * that menus and panels refuse the user while a dialog is up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "hdi/core/Alerts.h"
#include "hdi/core/Button.h"
#include "hdi/core/Checkbox.h"
#include "hdi/core/Label.h"
#include "hdi/core/Menu.h"
#include "hdi/core/ModalDialog.h"
#include "hdi/core/Panel.h"
#include "hdi/core/TextField.h"
#include "host/Ui.h"

using namespace hdi::core;
using host::UiAction;
using host::WidgetQuery;

namespace {

// A box laid out the way the About box is: a hidden cancel-key button outside the content, a
// picture, two normal buttons stacked by their frames and a default button beside the second.
struct Box {
    ModalDialog dialog;
    Button ack;
    std::vector<std::string> events;

    void build() {
        dialog = ModalDialog("About Railwright Tools", Size(300, 264));
        // At x 310, past the 300-point width, this button lies outside the content; as the
        // cancel-style button it answers command-period, which is why that case records "ok".
        Button hidden(Point(310, 0), "", 0);
        hidden.setStyle(CancelStyleType);
        hidden.setClickCallback(__Callback<Box>(this, &Box::ok));
        dialog.addWidget(hidden);
        dialog.addWidget(Label(Rect(Point(0, 0), Size(300, 104)), Widget::ImageIDs(16500, 16500, 16500)));
        Button check(Point(20, 196), "Check for updates", 155);
        check.setStyle(NormalStyleType);
        check.setClickCallback(__Callback<Box>(this, &Box::checkUpdates));
        dialog.addWidget(check);
        // ack sits 8 below check's frame: check starts at y 196 and the layout test expects 226,
        // so check's frame is 22 high.
        ack = Button(Point(20, check.frame().bottomLeft().y + 8), "Acknowledgements", 155);
        ack.setClickCallback(__Callback<Box>(this, &Box::acknowledge));
        dialog.addWidget(ack);
        // OK takes ack's top edge, so both sit at y 226, with OK at x 185, clear of ack's frame
        // from 20 to 175.
        Button ok(Point(185, ack.frame().topLeft().y), "OK", 95);
        ok.setStyle(DefaultStyleType);
        ok.setClickCallback(__Callback<Box>(this, &Box::ok));
        dialog.addWidget(ok);
    }
    void ok() {
        events.push_back("ok");
        dialog.dismiss();
    }
    // checkUpdates dismisses first and records after, while ok does the reverse; both entries
    // reach events, so dismissing lets the callback finish.
    void checkUpdates() {
        dialog.dismiss();
        events.push_back("check");
    }
    void acknowledge() {
        alerts::message("Thanks");
        // Blurring after the alert leaves the dialog focused with no focused widget, which the
        // acknowledgement test checks.
        ack.blur();
    }
};

class UiDialogTest : public testing_support::HostTest {
protected:
    host::Ui& ui() { return app().ui(); }
    void SetUp() override {
        HostTest::SetUp();
        // Building in SetUp gives each test a fresh dialog before it queues its script.
        box.build();
    }
    Box box;
};

struct DismissCase {
    const char* name;
    UiAction action;
    std::vector<std::string> events;
    // PrintTo lets gtest show a case by its name.
    friend void PrintTo(const DismissCase& c, std::ostream* os) { *os << c.name; }
};

class DismissTest : public UiDialogTest, public testing::WithParamInterface<DismissCase> {};

TEST_P(DismissTest, ShowReturnsOnceAButtonDismissedTheDialog) {
    ui().respondToDialog("About Railwright Tools", {GetParam().action});
    box.dialog.show();
    EXPECT_EQ(box.events, GetParam().events);
    EXPECT_TRUE(ui().failures().empty());
    EXPECT_EQ(ui().topDialog(), nullptr);
    // log() has one entry for the showing and one for the dismissal; the per-widget lines appear
    // only in logLines(), as the next test shows.
    ASSERT_EQ(ui().log().size(), 2u);
    EXPECT_EQ(ui().log()[0].line(), "dialog shown: About Railwright Tools");
    EXPECT_EQ(ui().log()[1].line(), "dialog dismissed: About Railwright Tools");
}

INSTANTIATE_TEST_SUITE_P(Ways, DismissTest,
                         testing::Values(DismissCase{"OK", UiAction::click("OK"), {"ok"}},
                                         DismissCase{"Return", UiAction::pressReturn(), {"ok"}},
                                         DismissCase{"CommandPeriod", UiAction::pressCommandPeriod(), {"ok"}},
                                         DismissCase{
                                             "CheckForUpdates", UiAction::click("Check for updates"), {"check"}}),
                         [](const testing::TestParamInfo<DismissCase>& info) { return std::string(info.param.name); });

TEST_F(UiDialogTest, TheDialogIsCentredAndItsContentIsLogged) {
    ui().respondToDialog("About Railwright Tools", {UiAction::click("OK")});
    box.dialog.show();
    const host::UiWindow* dialog = ui().findWindow("About Railwright Tools");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->origin, Point(570, 318));
    EXPECT_EQ(box.ack.frame(), Rect(Point(20, 226), Size(155, 22)));
    EXPECT_EQ(ui().findWidget(*dialog, "OK")->frame.origin, Point(185, 226));
    // Widgets are logged in the order added, with their style noted: the hidden cancel button logs
    // an empty title, and the picture logs its image number.
    EXPECT_EQ(ui().logLines(), (std::vector<std::string>{
                                   "dialog shown: About Railwright Tools", "  button \"\" (cancel)", "  picture 16500",
                                   "  button \"Check for updates\"", "  button \"Acknowledgements\"",
                                   "  button \"OK\" (default)", "dialog dismissed: About Railwright Tools"}));
}

TEST_F(UiDialogTest, AnAlertFromAButtonLeavesTheDialogOpenWithoutFocusOnThatButton) {
    bool looked = false;
    // Clicking Acknowledgements raises an alert but dismisses nothing, so the inspect action still
    // finds the dialog open before OK closes it.
    ui().respondToDialog("About Railwright Tools", {UiAction::click("Acknowledgements"), UiAction::inspect([&] {
                                                        looked = true;
                                                        EXPECT_NE(ui().topDialog(), nullptr);
                                                        EXPECT_EQ(ui().focusedWidget(), nullptr);
                                                        EXPECT_EQ(ui().focusedWindow(), ui().topDialog());
                                                    }),
                                                    UiAction::click("OK")});
    box.dialog.show();
    EXPECT_TRUE(looked);
    EXPECT_EQ(box.events, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(ui().logLines().back(), "dialog dismissed: About Railwright Tools");
    EXPECT_EQ(app().alerts().at(0).text, "Thanks");
}

TEST_F(UiDialogTest, ADialogNothingDismissesIsReportedAndClosedInsteadOfHanging) {
    ui().respondToDialog("About Railwright Tools", {UiAction::click("Acknowledgements")});
    box.dialog.show();
    // The first show's script runs out without a dismissal and the second has none, so the host
    // closes both with a failure each; the alert appears once because only the first show clicked.
    box.dialog.show();  // no script at all
    ASSERT_EQ(ui().failures().size(), 2u);
    EXPECT_EQ(ui().failures()[0],
              "dialog \"About Railwright Tools\" was left open: nothing dismissed it, so the host closed it");
    const auto lines = ui().logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "message: Thanks"), 1);
    EXPECT_EQ(lines.back(), "dialog dismissed: About Railwright Tools");
    EXPECT_EQ(ui().topDialog(), nullptr);
}

TEST_F(UiDialogTest, ScriptsAreTakenOneAShowingAndLeftoverActionsAreReported) {
    ui().respondToDialog("About Railwright Tools", {UiAction::click("OK"), UiAction::click("OK")});
    // Scripts for one title are queued and each showing takes the oldest: the first OK dismisses
    // and leaves one action over, reported as a failure, and the second showing dismisses through
    // command-period.
    ui().respondToDialog("About Railwright Tools", {UiAction::pressCommandPeriod()});
    box.dialog.show();
    box.dialog.show();
    EXPECT_EQ(box.events, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(ui().failures(),
              (std::vector<std::string>{"dialog \"About Railwright Tools\" closed with 1 scripted action(s) left"}));
}

TEST_F(UiDialogTest, WhileTheDialogShowsNothingElseTakesTheUsersActions) {
    Panel panel("Track", Size(Panel::typicalWidth, 82), false, false, 16600, 16604);
    int chosen = 0;
    struct Counter {
        int* n;
        void bump() { ++*n; }
    } counter{&chosen};
    MenuItem item(ToolPalettesBuiltinMenuGroup, "Railwright Tools", __Callback<Counter>(&counter, &Counter::bump));
    panel.setVisible(true);
    ui().respondToDialog("About Railwright Tools",
                         {UiAction::inspect([&] {
                              // Both calls are refused during the dialog, and each records a
                              // failure, giving the two failures checked after show().
                              EXPECT_FALSE(ui().chooseMenuItem("Tool Palettes", "Railwright Tools"));
                              EXPECT_FALSE(ui().setPanelShown("Track", false));
                          }),
                          UiAction::click("OK")});
    box.dialog.show();
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(panel.visible());
    EXPECT_EQ(ui().failures().size(), 2u);
    EXPECT_TRUE(ui().chooseMenuItem("Tool Palettes", "Railwright Tools"));
    EXPECT_EQ(chosen, 1);
}

TEST_F(UiDialogTest, DestroyingTheDialogFromItsOwnButtonClosesIt) {
    struct Destroyer {
        ModalDialog dialog;
        void destroy() { dialog.destroy(); }
    } d{box.dialog};
    Button gone(Point(20, 20), "Destroy", 80);
    gone.setClickCallback(__Callback<Destroyer>(&d, &Destroyer::destroy));
    box.dialog.addWidget(gone);
    ui().respondToDialog("About Railwright Tools", {UiAction::click("Destroy")});
    box.dialog.show();
    EXPECT_TRUE(ui().failures().empty());
    EXPECT_TRUE(ui().dialogs().empty());
    EXPECT_EQ(gone.text(), "");
    EXPECT_EQ(box.ack.text(), "");
    box.dialog.show();  // an empty handle shows nothing
    // The log still ends with the earlier dismissal, so the second show logged nothing.
    EXPECT_EQ(ui().logLines().back(), "dialog dismissed: About Railwright Tools");
}

// A dialog laid out like the update dialog: a check box enabling a frequency field that filters
// its keystrokes, and two buttons that read the field.
struct Schedule {
    ModalDialog dialog;
    Checkbox autoBox;
    TextField field;
    // lastText starts as the field's initial text and holds the last accepted text, which is
    // restored whenever a keystroke is rejected.
    std::string lastText = "7";
    std::vector<std::string> events;

    void build() {
        dialog = ModalDialog("Update Railwright Tools", Size(320, 150));
        autoBox = Checkbox(Point(20, 76), "Check for updates every", 165, Checkbox::OnState);
        autoBox.setClickCallback(__Callback<Schedule>(this, &Schedule::boxClicked));
        dialog.addWidget(autoBox);
        field = TextField(Point(184, 74), lastText, 40);
        field.setAlignment(CenterAlignment);
        field.setValueChangedCallback(__Callback<Schedule>(this, &Schedule::edited));
        field.setValueChangingCallback(__Callback<Schedule>(this, &Schedule::keystroke));
        dialog.addWidget(field);
        // The label starts 4 past the field's right edge: 184 plus the width 40 plus 4 gives x
        // 228, the origin the focus test checks.
        dialog.addWidget(Label(Point(field.frame().topRight().x + 4, 76), "days", 36));
        Button notNow(Point(20, 108), "Not Now", 135);
        notNow.setStyle(CancelStyleType);
        notNow.setClickCallback(__Callback<Schedule>(this, &Schedule::button));
        dialog.addWidget(notNow);
    }
    void keystroke() {
        const std::string typed = field.lastCharTyped();
        // An empty typed string reads as 0 and is rejected; digits and two other byte values pass.
        // Tracing "1x2" typed over "7": 1 gives "1", x restores "1", and 2 gives "12".
        const auto first = static_cast<unsigned char>(typed.empty() ? 0 : typed[0]);
        if ((first >= '0' && first <= '9') || first == 0x7F || first == 0xEF) lastText = field.text();
        else field.setText(lastText);
    }
    void edited() {
        events.push_back("edited " + field.text());
        field.blur();
    }
    void boxClicked() {
        // The state is read after the click has toggled it: the box starts on, so the first click
        // reads off, disables and blurs the field.
        const bool on = autoBox.state() == Checkbox::OnState;
        field.setEnabled(on);
        if (on) field.focus();
        else field.blur();
        events.push_back(on ? "on" : "off");
    }
    void button() {
        events.push_back("button " + field.text());
        dialog.dismiss();
    }
};

TEST_F(UiDialogTest, AFieldFocusedBeforeShowKeepsTheFocusAndItsEditEndsBeforeAButton) {
    Schedule s;
    s.build();
    s.field.focus();
    std::string focusedDuringShow;
    ui().respondToDialog(
        "Update Railwright Tools",
        {UiAction::inspect([&] { focusedDuringShow = host::Ui::describe(*ui().focusedWidget()); }),
         UiAction::type(WidgetQuery::at({190, 80}), "1x2", UiAction::ReplaceAll), UiAction::click("Not Now")});
    s.dialog.show();
    EXPECT_EQ(focusedDuringShow, "field \"7\"");
    // The filter reduced "1x2" to "12" before the edit was committed and before Not Now read the
    // field.
    EXPECT_EQ(s.events, (std::vector<std::string>{"edited 12", "button 12"}));
    EXPECT_EQ(ui().focusedWidget(), nullptr);
    const host::UiWindow* dialog = ui().findWindow("Update Railwright Tools");
    EXPECT_EQ(ui().findWidget(*dialog, "days")->frame.origin, Point(228, 76));
}

TEST_F(UiDialogTest, ADisabledFieldTakesNoTypingUntilTheBoxIsOnAgain) {
    Schedule s;
    s.build();
    ui().respondToDialog("Update Railwright Tools",
                         {UiAction::click("Check for updates every"), UiAction::type(WidgetQuery::at({190, 80}), "3"),
                          UiAction::click("Check for updates every"), UiAction::type(WidgetQuery::at({190, 80}), "3"),
                          UiAction::pressCommandPeriod()});
    s.dialog.show();
    // The first typing hits the disabled field and fails; once the box is on again, the typed 3 is
    // appended to "7", and command-period reaches the cancel-style Not Now button.
    EXPECT_EQ(s.events, (std::vector<std::string>{"off", "on", "edited 73", "button 73"}));
    ASSERT_EQ(ui().failures().size(), 1u);
    EXPECT_NE(ui().failures()[0].find("it is disabled"), std::string::npos);
}

}  // namespace
