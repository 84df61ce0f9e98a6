// Loading plug-ins through their hooks, the order of the life-cycle messages, and the silence
// after a plug-in's shut-down.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FakePlugin.h"
#include "hdi/core/Annotator.h"
#include "hdi/core/Button.h"
#include "hdi/core/Dispatcher.h"
#include "hdi/core/Menu.h"
#include "hdi/core/Notifier.h"
#include "hdi/core/Panel.h"
#include "hdi/core/Tool.h"
#include "host/Plugins.h"
#include "host/Ui.h"

using namespace hdi::core;
using testing_support::FakePlugin;
using testing_support::FnCallback;

namespace {

using Strings = std::vector<std::string>;

class PluginLifeTest : public testing_support::PluginHostTest {};

TEST_F(PluginLifeTest, EveryPluginStartsBeforeAnyHearsThatTheApplicationStarted) {
    load("A");
    load("B");
    EXPECT_TRUE(journal.empty()) << "nothing runs at load";

    plugins().startUp();
    // Start-up runs in two passes: every plug-in gets setup then startup, in load order, and only
    // after all of them does each get postStartup.
    EXPECT_EQ(journal, (Strings{"A setup", "A startup", "B setup", "B startup", "A postStartup", "B postStartup"}));

    journal.clear();
    plugins().shutDown();
    // Shut-down sends each message to every plug-in before the next message begins.
    EXPECT_EQ(journal,
              (Strings{"A preShutdown", "B preShutdown", "A shutdown", "B shutdown", "A destroy", "B destroy"}));
    // Slot 0 holds the first plug-in loaded, A.
    EXPECT_EQ(plugins().plugin(0)->stage, host::PluginStage::Unloaded);
}

TEST_F(PluginLifeTest, EachStepIsSentOnce) {
    load("A");
    plugins().sendStartup();
    // The second send of each step, and the second shutDown, add nothing to the journal: a step
    // already taken is not sent again.
    plugins().sendStartup();
    plugins().sendApplicationStarted();
    plugins().sendApplicationStarted();
    plugins().shutDown();
    plugins().shutDown();
    EXPECT_EQ(journal, (Strings{"A setup", "A startup", "A postStartup", "A preShutdown", "A shutdown", "A destroy"}));
}

TEST_F(PluginLifeTest, AFailedSetUpGetsNoCallbackButIsDestroyed) {
    FakePlugin& a = load("A");
    // A refuses by answering false from setup, B by throwing; both end Failed, but only the throw
    // is reported, so failures holds a single line.
    a.setupAnswer = false;
    FakePlugin& b = load("B");
    b.atSetup = [] { throw std::runtime_error("no memory"); };
    load("C");

    plugins().startUp();
    // Neither A nor B gets startup or postStartup; C carries on as if they were absent.
    EXPECT_EQ(journal, (Strings{"A setup", "B setup", "C setup", "C startup", "C postStartup"}));
    EXPECT_EQ(plugins().plugin(a.slot)->stage, host::PluginStage::Failed);
    EXPECT_EQ(plugins().plugin(b.slot)->stage, host::PluginStage::Failed);
    EXPECT_FALSE(plugins().accepts(a.slot));
    ASSERT_EQ(app().ui().failures().size(), 1u);
    EXPECT_EQ(app().ui().failures()[0], "a callback of B threw: no memory");

    journal.clear();
    plugins().shutDown();
    // Failed plug-ins get no preShutdown or shutdown, yet every plug-in, failed or not, is
    // destroyed, in load order.
    EXPECT_EQ(journal, (Strings{"C preShutdown", "C shutdown", "A destroy", "B destroy", "C destroy"}));
}

TEST_F(PluginLifeTest, InstanceIsThePluginWhoseCallbackRuns) {
    FakePlugin& a = load("A");
    FakePlugin& b = load("B");
    Plugin* seenByA = nullptr;
    Plugin* seenByB = nullptr;
    // Plugin::instance() read inside a callback gives the plug-in whose callback is running, not
    // the first one loaded.
    a.atStartup = [&] { seenByA = Plugin::instance(); };
    b.atStartup = [&] { seenByB = Plugin::instance(); };
    plugins().startUp();
    EXPECT_EQ(seenByA, a.plugin);
    EXPECT_EQ(seenByB, b.plugin);
    EXPECT_NE(a.plugin, b.plugin);
    EXPECT_EQ(Plugin::instance(), a.plugin) << "outside callbacks: the first plug-in loaded";
}

TEST_F(PluginLifeTest, APluginNamedLateKeepsWhatItMadeAndNamesItsToolsAfterItself) {
    FakePlugin& a = load("");  // the bundle gives no name: the host calls it by its place
    a.namesItself = false;
    EXPECT_EQ(plugins().plugin(a.slot)->name, "Plug-in 1");
    int chosen = 0;
    // The menu item is made during setup, before the rename, yet its owner reads Late afterwards,
    // so the owner follows the plug-in rather than the name it had when the item was made.
    a.atSetup = [&] { MenuItem(ToolPalettesBuiltinMenuGroup, "Item", FnCallback([&] { ++chosen; })); };
    a.atStartup = [&] {
        a.plugin->setName("Late");
        Tool(-2, -2, "Late Tool", "tip", 0, 0, Tool::DefaultToolOptions);
    };
    plugins().startUp();

    EXPECT_EQ(plugins().plugin(a.slot)->name, "Late");
    const auto* item = app().ui().findMenuItem("Tool Palettes", "Item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->owner, "Late");
    ASSERT_NE(plugins().findTool("Late Tool"), nullptr);
    // A tool's internal name joins the plug-in's current name and the tool's title with a colon.
    EXPECT_EQ(plugins().findTool("Late Tool")->internalName, "Late:Late Tool");

    // The item's callback runs as the plug-in's code, until the plug-in shuts down.
    EXPECT_TRUE(app().ui().chooseMenuItem("Tool Palettes", "Item"));
    EXPECT_EQ(chosen, 1);
    plugins().sendPreShutdown();
    plugins().sendShutdown();
    // After shut-down the item can still be chosen, but its callback no longer runs.
    app().ui().chooseMenuItem("Tool Palettes", "Item");
    EXPECT_EQ(chosen, 1);
}

TEST_F(PluginLifeTest, NoHostEventReachesAPluginAfterItsShutdown) {
    FakePlugin& a = load("A");
    Strings heard;
    auto hear = [&](const char* what) { return FnCallback([&heard, what] { heard.push_back(what); }); };
    Tool tool;
    Panel panel;
    a.atStartup = [&] {
        Dispatcher* d = a.plugin->dispatcher();
        tool = Tool(-2, -2, "Fake Tool", "Fake Tool", 1, 2, Tool::DefaultToolOptions);
        tool.setSelectionCallback(hear("select"));
        tool.setMouseDownCallback(hear("down"));
        tool.setIncreaseDiameterCallback(hear("diameter"));
        d->registerNotifier(Notifier(DocumentOpenedNotifierType, hear("opened")));
        d->addKeypressMonitor(Digit4VirtualKey, hear("key"));
        Annotator annotator("anno", hear("annotation"));
        d->registerAnnotator(annotator);
        MenuItem(ToolPalettesBuiltinMenuGroup, "Fake", hear("menu"));
        a.plugin->setMenuItemsUpdateCallback(hear("menu update"));
        panel = Panel("Fake Panel", Size(100, 50), false, false, 0, 0);
        Button button(Point(5, 5), "Press", 60);
        button.setClickCallback(hear("button"));
        panel.addWidget(button);
        panel.setVisible(true);
    };
    plugins().startUp();

    auto everyEvent = [&] {
        plugins().selectTool("Fake Tool");
        plugins().mouseDown({1, 1});
        plugins().mouseUp({1, 1});
        plugins().increaseDiameter();
        app().newDocument("Other");
        plugins().mouseDown({1, 1});
        plugins().keyPress(Digit4VirtualKey);
        plugins().mouseUp({1, 1});
        app().ui().chooseMenuItem("Tool Palettes", "Fake");
        app().ui().updateMenus();
        app().ui().perform("Fake Panel", host::UiAction::click("Press"));
    };
    everyEvent();
    // The annotator is heard after each mouseDown and each mouseUp, twice for each click; the key
    // press, the tool selection, increaseDiameter and the opened document are each heard once.
    EXPECT_EQ(heard, (Strings{"select", "down", "annotation", "annotation", "diameter", "opened", "down", "annotation",
                              "key", "annotation", "menu", "menu update", "button"}));

    plugins().sendPreShutdown();
    plugins().sendShutdown();
    heard.clear();
    everyEvent();
    EXPECT_EQ(heard, Strings{});
    // With no live plug-in to take them, the tool selection and the key press are reported as not
    // handled.
    EXPECT_FALSE(plugins().selectTool("Fake Tool"));
    EXPECT_FALSE(plugins().keyPress(Digit4VirtualKey));
}

TEST_F(PluginLifeTest, AnExceptionFromACallbackStaysInTheHost) {
    FakePlugin& a = load("A");
    a.atStartup = [] { throw std::logic_error("broken"); };
    plugins().startUp();
    // The throw from startup is caught and reported, and the plug-in still gets postStartup
    // afterwards.
    EXPECT_EQ(journal, (Strings{"A setup", "A startup", "A postStartup"}));
    // The failure line names the plug-in and repeats the exception's message.
    EXPECT_EQ(app().ui().failures(), Strings{"a callback of A threw: broken"});
}

TEST_F(PluginLifeTest, EachPluginKeepsItsOwnMenuUpdateCallback) {
    FakePlugin& a = load("A");
    FakePlugin& b = load("B");
    Strings updated;
    a.atStartup = [&] { a.plugin->setMenuItemsUpdateCallback(FnCallback([&] { updated.push_back("A"); })); };
    b.atStartup = [&] { b.plugin->setMenuItemsUpdateCallback(FnCallback([&] { updated.push_back("B"); })); };
    plugins().startUp();
    app().ui().updateMenus();
    // updateMenus calls each plug-in's own callback in load order; setting B's did not replace
    // A's.
    EXPECT_EQ(updated, (Strings{"A", "B"}));
}

}  // namespace
