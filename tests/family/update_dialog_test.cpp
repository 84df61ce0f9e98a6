// The update dialog: its layout, the frequency field's keystroke filter, the check box, and both
// buttons with the frequency they read, the schedule they save and the download page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpdateFixture.h"

namespace family_test {
namespace {

using host::UiAction;
using host::WidgetQuery;
namespace keys = host::keys;

class UpdateDialog : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        serve(ok("16.1"));
    }
    // A check whose answer is newer, with what the user does in the dialog it shows.
    void checkAndRespond(std::vector<UiAction> script, bool userAsked = false) {
        whenDialogShows(std::move(script));
        prefs->GETversion(userAsked);
        ASSERT_TRUE(settle());
        ASSERT_EQ(dialogShowings(), 1);
        ui().clearLog();
    }
    static UiAction typeInField(const std::string& keys, UiAction::Typing typing = UiAction::Append) {
        return UiAction::type(WidgetQuery::index(kField), keys, typing);
    }
    static const host::UiWidget* field() { return dialogWidget(kField); }
};

// The layout test builds the dialog straight from a preferences file storing 12, without running a
// check, and the dialog is created hidden.
TEST_F(UpdateDialog, IsBuiltAsLaidOutWithTheStoredFrequency) {
    putPrefsFile("{\"Prefs\":{\"vCheckFreq\":12}}");
    prefs = std::make_unique<vx::vxBasePrefs>();
    prefs->startup();
    prefs->__buildUpdateBox();

    const host::UiWindow* dialog = ui().findWindow(kUpdateDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->kind, host::WindowKind::Dialog);
    EXPECT_EQ(dialog->size, hdi::core::Size(320, 150));
    EXPECT_FALSE(dialog->visible);

    // Each row is a widget's description with its x, y, width and height; the two buttons split
    // the row from 20 to 300, 135 pixels each with a 10-pixel gap, leaving a 20-pixel margin on
    // each side of the 320-pixel dialog.
    expectWidgets(*dialog, {
                               {"label \"An update to Railwright Tools plugin is available.\" (bold)", 20, 20, 270, 36},
                               {"[x] \"Check for updates every\"", 20, 76, 165, 18},
                               {"field \"12\"", 184, 74, 40, 22},
                               {"label \"days\"", 228, 76, 36, 16},  // 4 right of the field
                               {"button \"Not Now\" (cancel)", 20, 108, 135, 22},
                               {"button \"Get Update\" (default)", 165, 108, 135, 22},
                           });
    EXPECT_EQ(dialogWidget(kField)->alignment, hdi::core::CenterAlignment);
    // The last accepted text starts as the stored frequency, so it matches the field from the
    // moment the dialog is built.
    EXPECT_EQ(prefs->lastFrequencyText, "12");
}

TEST_F(UpdateDialog, WithAutomaticChecksOffTheBoxIsOffAndTheFieldDisabled) {
    // With automatic checks off in the file, the field is disabled but still shows the default
    // frequency of 7.
    putPrefsFile("{\"Prefs\":{\"autoVCheck\":false}}");
    prefs = std::make_unique<vx::vxBasePrefs>();
    prefs->startup();
    prefs->__buildUpdateBox();
    EXPECT_EQ(host::Ui::describe(*dialogWidget(kCheckBox)), "[ ] \"Check for updates every\"");
    EXPECT_EQ(host::Ui::describe(*field()), "field \"7\" (disabled)");
}

TEST_F(UpdateDialog, EachShowingPutsBackTheLastAcceptedTextTheBoxAndTheFocus) {
    freshStart();
    // Three stale states are set up: a last accepted text of 5, a field showing a different 33,
    // and the box switched off. Showing the dialog must replace all three.
    prefs->lastFrequencyText = "5";
    prefs->frequencyField.setText("33");
    prefs->autoCheckBox.setState(hdi::core::Checkbox::OffState);
    std::string fieldText;
    const host::UiWidget* focused = nullptr;
    // The inspection runs while the dialog shows and before Not Now, so it sees what the showing
    // set up rather than what the button leaves.
    checkAndRespond({UiAction::inspect([&] {
                         fieldText = field()->text;
                         focused = ui().focusedWidget();
                     }),
                     UiAction::click(WidgetQuery::index(kNotNow))});
    EXPECT_EQ(fieldText, "5");
    EXPECT_EQ(focused, field());
    EXPECT_EQ(host::Ui::describe(*dialogWidget(kCheckBox)), "[x] \"Check for updates every\"");
    // Not Now reads the restored 5, not the 33 that was in the field before the showing.
    EXPECT_EQ(prefs->checkFrequency, 5);
}

struct Keystrokes {
    const char* name;
    std::string keys;
    std::string text;  // the field's text afterwards, and the last accepted text
};

TEST_F(UpdateDialog, TheFieldTakesDigitsBackspaceAndFunctionKeysOnly) {
    // Each case starts from a field of 7 and appends its keys, except the first, which replaces
    // the text. So 14 replaces the 7, the x of 1x is refused leaving 71, backspace empties the
    // field, and every refused key leaves 7.
    const std::vector<Keystrokes> cases = {
        {"digits replacing the text", "14", "14"},
        {"a letter", "a", "7"},
        {"a digit, then a letter", "1x", "71"},
        {"backspace", keys::Backspace, ""},
        {"the arrows", std::string(keys::LeftArrow) + keys::RightArrow + keys::UpArrow + keys::DownArrow, "7"},
        {"forward delete", keys::ForwardDelete, "7"},
        {"a letter with an accent", "\xC3\xA9", "7"},
        {"a minus sign", "-", "7"},
    };
    freshStart();
    // The inspections fill this while the dialog shows, and it is checked after it closes. Each
    // pair is the field's text and the last accepted text, and both must equal the expected text,
    // so every accepted key updates both.
    std::vector<std::pair<std::string, std::string>> seen(cases.size());
    std::vector<UiAction> script;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Resetting the field to 7 before every case keeps one case's text from carrying into the
        // next.
        script.push_back(typeInField("7", UiAction::ReplaceAll));
        script.push_back(typeInField(cases[i].keys, i == 0 ? UiAction::ReplaceAll : UiAction::Append));
        script.push_back(UiAction::inspect([&, i] { seen[i] = {field()->text, prefs->lastFrequencyText}; }));
    }
    // This starts at the field, so a null afterwards shows both that the inspection ran and that
    // the focus really left the field.
    const host::UiWidget* focusAfterEdit = field();
    script.push_back(typeInField("7", UiAction::ReplaceAll));
    script.push_back(UiAction::endEditing(WidgetQuery::index(kField)));
    script.push_back(UiAction::inspect([&] { focusAfterEdit = ui().focusedWidget(); }));
    script.push_back(UiAction::click(WidgetQuery::index(kNotNow)));
    checkAndRespond(std::move(script));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(seen[i].first, cases[i].text);
        EXPECT_EQ(seen[i].second, cases[i].text);
    }
    EXPECT_EQ(focusAfterEdit, nullptr);  // the end of the edit took the focus away
    EXPECT_TRUE(ui().failures().empty());
}

TEST_F(UpdateDialog, SwitchingAutomaticChecksOffWarnsDisablesTheFieldAndIsSaved) {
    freshStart();
    std::string fieldLine;
    const host::UiWidget* focused = field();
    bool autoCheckMeanwhile = true;
    // Clicking the box off raises the confirmation alert. The inspection, before Not Now, sees the
    // field disabled, the focus moved off it and autoCheck already false.
    checkAndRespond({UiAction::click(WidgetQuery::index(kCheckBox)), UiAction::inspect([&] {
                         fieldLine = host::Ui::describe(*field());
                         focused = ui().focusedWidget();
                         autoCheckMeanwhile = prefs->autoCheck;
                     }),
                     UiAction::click(WidgetQuery::index(kNotNow))});
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"Are you sure you want to disable this? " + kRecommended});
    EXPECT_EQ(fieldLine, "field \"7\" (disabled)");
    EXPECT_NE(focused, field());
    EXPECT_FALSE(autoCheckMeanwhile);
    EXPECT_EQ(fileKey("autoVCheck"), "false");
    EXPECT_EQ(fileKey("vCheckFreq"), "7");
    EXPECT_EQ(fileKey("vCheckDue"), "\"2024-03-14\"");

    // A later start makes no automatic check, even when one is due; a check the user asks for
    // shows the box off, and switching it on again enables the field and gives it the focus.
    using namespace std::chrono;
    // Moving the clock past the saved due date makes a check due at the next start.
    app().setClock(sys_days{year{2024} / April / 1});
    prefs->preShutdown();
    prefs = std::make_unique<vx::vxBasePrefs>();
    prefs->startup();
    prefs->postStartup();
    // The check is due, yet with automatic checks off no request is started.
    EXPECT_TRUE(prefs->checkDue);
    EXPECT_EQ(prefs->versionRequest, nullptr);
    app().clearAlerts();
    std::string before, after;
    // userAsked is true, so the dialog shows even though automatic checks are off; Command-period
    // then closes it.
    checkAndRespond({UiAction::inspect([&] { before = host::Ui::describe(*dialogWidget(kCheckBox)); }),
                     UiAction::click(WidgetQuery::index(kCheckBox)), UiAction::inspect([&] {
                         after = host::Ui::describe(*field());
                         focused = ui().focusedWidget();
                     }),
                     UiAction::pressCommandPeriod()},
                    true);
    EXPECT_EQ(before, "[ ] \"Check for updates every\"");
    EXPECT_EQ(after, "field \"7\"");
    EXPECT_EQ(focused, field());
    // Switching the box back on raises no alert, and the on state is what gets saved.
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(fileKey("autoVCheck"), "true");
}

enum class Press { NotNow, GetUpdate, Return, CommandPeriod };

struct ButtonCase {
    const char* name;
    std::string keys;  // typed over the field's text
    Press press;
    bool warned;
    int frequency;
    std::string due;
};

TEST_F(UpdateDialog, BothButtonsReadTheFieldScheduleSaveAndGetUpdateOpensTheDownloadPage) {
    // Due dates are today plus the frequency in days: 8 is due one day after 7, and 3 four days
    // before it. Text above 90 becomes 90 and 0 becomes 1, while an emptied field leaves 7. The
    // cases warn for 8 and above but not for 7 or below.
    const std::vector<ButtonCase> cases = {
        {"emptied, Not Now", keys::Backspace, Press::NotNow, false, 7, "2024-03-14"},
        {"8, Not Now", "8", Press::NotNow, true, 8, "2024-03-15"},
        {"120, Get Update", "120", Press::GetUpdate, true, 90, "2024-06-05"},
        {"0, Return", "0", Press::Return, false, 1, "2024-03-08"},
        {"eleven digits, Command-period", "99999999999", Press::CommandPeriod, true, 90, "2024-06-05"},
        {"7, Get Update", "7", Press::GetUpdate, false, 7, "2024-03-14"},
        {"3, Return", "3", Press::Return, false, 3, "2024-03-10"},
    };
    const std::string page = "https://www.ondrel.example/software/plugins/mac/RailwrightTools16-17Mac.zip";
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        // Cleared for each case so only that case's opened pages are compared.
        app().appInfo().openedUrls.clear();
        // Return is the default; the Return case leaves it in place, and it presses the default
        // button, Get Update.
        UiAction press = UiAction::pressReturn();
        switch (c.press) {
            case Press::NotNow: press = UiAction::click(WidgetQuery::index(kNotNow)); break;
            case Press::GetUpdate: press = UiAction::click(WidgetQuery::index(kGetUpdate)); break;
            case Press::Return: break;
            case Press::CommandPeriod: press = UiAction::pressCommandPeriod(); break;
        }
        // ReplaceAll makes the keys the field's whole text, so backspace leaves the field empty.
        checkAndRespond({typeInField(c.keys, UiAction::ReplaceAll), press});

        EXPECT_EQ(alertTexts(), c.warned ? std::vector<std::string>{kRecommended} : std::vector<std::string>{});
        EXPECT_EQ(prefs->checkFrequency, c.frequency);
        EXPECT_EQ(prefs->nextCheckDate, c.due);
        EXPECT_FALSE(prefs->checkDue);
        EXPECT_EQ(fileKey("vCheckFreq"), std::to_string(c.frequency));
        EXPECT_EQ(fileKey("vCheckDue"), "\"" + c.due + "\"");
        // Start-up; the button schedules and saves, and saves again; the closed dialog's
        // scheduling saves once more.
        EXPECT_EQ(fileKey("SaveCount"), "4");
        // Return acts as Get Update and Command-period as Not Now, so only the Get Update and
        // Return cases open the download page.
        const bool opens = c.press == Press::GetUpdate || c.press == Press::Return;
        EXPECT_EQ(app().appInfo().openedUrls, opens ? std::vector<std::string>{page} : std::vector<std::string>{});
        EXPECT_TRUE(ui().failures().empty());
    }
}

TEST_F(UpdateDialog, TheDownloadPageNamesTheHostsMajorVersion) {
    freshStart();
    // The major version 28 takes the place of the 17 in the file name, while the 16 before it
    // stays.
    app().appInfo().majorVersion = 28;
    checkAndRespond({UiAction::click(WidgetQuery::index(kGetUpdate))});
    EXPECT_EQ(app().appInfo().openedUrls,
              std::vector<std::string>{"https://www.ondrel.example/software/plugins/mac/RailwrightTools16-28Mac.zip"});
}

}  // namespace
}  // namespace family_test
