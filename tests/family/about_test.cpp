// The About box: this plug-in's item in the family's shared submenu (made or adopted), the box's
// layout, the user line, its buttons and keys, the update check it starts, and the removal of the
// item and the submenu at shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UpdateFixture.h"
#include "vx/About.h"

namespace family_test {
namespace {

using host::UiAction;
using host::WidgetQuery;

constexpr const char* kAboutBox = "About Railwright Tools";
constexpr const char* kAboutMenu = "About Ondrel Plugins";
constexpr const char* kItem = "Railwright Tools...";
const std::string kAcknowledgement = "This product was built using Hot Door CORE \n(https://www.hotdoor.example)";
// The box's widgets in the order they are added.
constexpr int kBanner = 1, kVersion = 2, kUser = 3, kAck = 5;

// Built on UpdateTest so a test can also start a preferences object and servers; about is a fresh
// member for each test.
class AboutBox : public UpdateTest {
protected:
    void startAbout() {
        // prefs is null unless freshStart ran first, so most tests start the About box without a
        // preferences object.
        about.prefs = prefs.get();
        about.startup();
        about.postStartup();
    }
    static std::vector<std::string> itemTexts(const _t_MenuGroupOpaque* group) {
        std::vector<std::string> texts;
        for (const auto* item : ui().menuItems(*group)) texts.push_back(item->text);
        return texts;
    }
    // The live, complete groups with the submenu's title, and all live groups of any title.
    static std::vector<const _t_MenuGroupOpaque*> aboutMenus() {
        std::vector<const _t_MenuGroupOpaque*> found;
        for (const auto* g : ui().menuGroups())
            if (g->title == kAboutMenu && !g->partial) found.push_back(g);
        return found;
    }
    static const host::UiWidget* boxWidget(int position) {
        const host::UiWindow* box = ui().findWindow(kAboutBox);
        return box ? ui().findWidget(*box, WidgetQuery::index(position)) : nullptr;
    }
    // Opens the box from the menu, with what the user does in it.
    static void open(std::vector<UiAction> script) {
        ui().respondToDialog(kAboutBox, std::move(script));
        // The script is registered before the menu item is chosen so it runs when the box shows; a
        // missing item fails here.
        EXPECT_TRUE(ui().chooseMenuItem(kAboutMenu, kItem));
    }

    vx::About about;
};

TEST_F(AboutBox, ConstructionLeavesEverythingEmpty) {
    const vx::About fresh;
    EXPECT_EQ(fresh.prefs, nullptr);
    EXPECT_TRUE(fresh.versionText.empty());
    EXPECT_TRUE(fresh.userText.empty());
    EXPECT_TRUE(fresh.aboutGroup.isEmpty());
    EXPECT_EQ(ui().dialogs().size(), 0u);
}

TEST_F(AboutBox, TheFirstPluginMakesTheSortedSubmenuInTheAboutGroup) {
    // Only startup runs, yet the submenu already exists.
    about.startup();
    const auto menus = aboutMenus();
    ASSERT_EQ(menus.size(), 1u);
    const _t_MenuGroupOpaque* group = menus[0];
    EXPECT_EQ(group->owner, "RailwrightTools");
    EXPECT_TRUE(group->sorted);
    EXPECT_FALSE(group->inlined || group->separatorAbove || group->separatorBelow);
    ASSERT_NE(group->opener, nullptr);
    // The submenu hangs from an item in the host's built-in About group.
    EXPECT_EQ(group->opener->group, ui().builtinMenuGroup(hdi::core::AboutBuiltinMenuGroup));
    EXPECT_EQ(itemTexts(group), std::vector<std::string>{kItem});
    EXPECT_EQ(about.aboutGroup.aiMenuGroup(), group);
}

struct SiblingCase {
    const char* name;
    const char* title;
    bool partial;
    bool adopted;
};

TEST_F(AboutBox, ASiblingsSubmenuIsAdoptedButNotAPartialOneOrOneTitledInAnotherCase) {
    // Only a complete group with the exact title is adopted; a partial group, a case difference or
    // another title each lead to a new group of this plug-in's own.
    const std::vector<SiblingCase> cases = {
        {"the sibling's submenu", kAboutMenu, false, true},
        {"a partial group", kAboutMenu, true, false},
        {"a title differing in case", "About ondrel plugins", false, false},
        {"another title", "About Ondrel", false, false},
    };
    for (const SiblingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset host with the plug-in name set again, so no group left by
        // an earlier case can be adopted.
        app().reset();
        ui().setPluginName("RailwrightTools");
        _t_MenuGroupOpaque* sibling =
            ui().addSiblingMenuGroup("TrackSigns", hdi::core::AboutBuiltinMenuGroup, c.title, c.partial);
        ui().addSiblingMenuItem("TrackSigns", sibling, "Track Signs...");
        vx::About fresh;
        fresh.startup();
        if (c.adopted) {
            EXPECT_EQ(fresh.aboutGroup.aiMenuGroup(), sibling);
            // The group is sorted, so this item, starting with R, comes before the sibling's,
            // starting with T.
            EXPECT_EQ(itemTexts(sibling), (std::vector<std::string>{kItem, "Track Signs..."}));
            EXPECT_EQ(aboutMenus().size(), 1u);
        } else {
            EXPECT_NE(fresh.aboutGroup.aiMenuGroup(), sibling);
            EXPECT_EQ(itemTexts(sibling), std::vector<std::string>{"Track Signs..."});
            const _t_MenuGroupOpaque* made = fresh.aboutGroup.aiMenuGroup();
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->title, kAboutMenu);
            EXPECT_EQ(made->owner, "RailwrightTools");
            EXPECT_EQ(itemTexts(made), std::vector<std::string>{kItem});
        }
    }
}

TEST_F(AboutBox, TheBoxIsLaidOutAsDesigned) {
    // After startup and postStartup the box exists without being opened.
    startAbout();
    EXPECT_EQ(about.versionText, "Version 16.0.3");
    const host::UiWindow* box = ui().findWindow(kAboutBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, hdi::core::Size(300, 264));

    // The cancel button is zero-wide at x 310, outside the 300-wide box; the version label sits at
    // 116, that is 104 for the banner plus 12; OK at x 185 is 20 + 155 + 10, and its width of 95
    // ends at 280, 20 from the right edge.
    expectWidgets(*box, {
                            {"button \"\" (cancel)", 310, 0, 0, 22},
                            {"picture 16500", 0, 0, 300, 104},
                            {"label \"Version 16.0.3\"", 20, 116, 260, 16},
                            {"label \"\"", 20, 154, 260, 16},
                            {"button \"Check for updates\"", 20, 196, 155, 22},
                            {"button \"Acknowledgements\"", 20, 226, 155, 22},  // 8 below the button above
                            {"button \"OK\" (default)", 185, 226, 95, 22},
                        });
    const auto widgets = ui().widgetsOf(*box);
    const auto& image = widgets[kBanner]->image;
    ASSERT_TRUE(image.has_value());
    // Light, dark and disabled all use the same picture.
    EXPECT_EQ(image->light, 16500);
    EXPECT_EQ(image->dark, 16500);
    EXPECT_EQ(image->disabled, 16500);
    EXPECT_TRUE(widgets[kVersion]->enabled);
    EXPECT_FALSE(widgets[kVersion]->bold || widgets[kUser]->bold);
}

struct UserCase {
    const char* name;
    std::string userName;
    std::string organization;
    std::string line;
};

TEST_F(AboutBox, TheUserLineIsRebuiltAtEveryOpening) {
    startAbout();
    // An organisation alone keeps the leading " - " separator, and neither value gives an empty
    // line.
    const std::vector<UserCase> cases = {
        {"a name", "Ann Lee", "", "Ann Lee"},
        {"a name and an organisation", "Ann Lee", "Model Club", "Ann Lee - Model Club"},
        {"an organisation only", "", "Model Club", " - Model Club"},
        {"neither", "", "", ""},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.name);
        app().appInfo().userName = c.userName;
        app().appInfo().userOrganization = c.organization;
        std::string shown;
        // The label is read while the box is still open, then OK closes it.
        open({UiAction::inspect([&] { shown = boxWidget(kUser)->text; }), UiAction::click("OK")});
        EXPECT_EQ(shown, c.line);
        // The app info changes between cases, so matching userText shows the line is rebuilt on
        // each opening.
        EXPECT_EQ(about.userText, c.line);
    }
    EXPECT_TRUE(ui().failures().empty());
}

// With a started preferences object and a server that would answer, so that a check any of them
// started would be in flight afterwards.
TEST_F(AboutBox, OKReturnAndCommandPeriodCloseTheBoxWithoutACheck) {
    serve(ok("16.1"));
    freshStart();
    startAbout();
    const std::vector<std::pair<const char*, UiAction>> closers = {
        {"OK", UiAction::click("OK")},
        {"Return", UiAction::pressReturn()},
        {"Command-period", UiAction::pressCommandPeriod()},
    };
    for (const auto& [name, closer] : closers) {
        SCOPED_TRACE(name);
        // The log is cleared for each closer so back() is the last line of this opening.
        ui().clearLog();
        open({closer});
        EXPECT_EQ(ui().logLines().back(), std::string("dialog dismissed: ") + kAboutBox);
        EXPECT_EQ(ui().topDialog(), nullptr);
        EXPECT_TRUE(ui().failures().empty());
        // Had any closer started a check, the request would still be in flight here, since nothing
        // pumps the queue.
        EXPECT_EQ(prefs->versionRequest, nullptr);
        EXPECT_FALSE(prefs->userInitiated);
    }
    EXPECT_EQ(dialogShowings(kUpdateDialog), 0);
}

TEST_F(AboutBox, AcknowledgementsShowsTheMessageAndLeavesTheBoxOpenWithoutFocusOnTheButton) {
    startAbout();
    bool stillOpen = false;
    const host::UiWidget* focused = nullptr;
    // The inspect step runs after the Acknowledgements click, while the box should still be on
    // top.
    open({UiAction::click("Acknowledgements"), UiAction::inspect([&] {
              stillOpen = ui().topDialog() && ui().topDialog()->title == kAboutBox;
              focused = ui().focusedWidget();
          }),
          UiAction::click("OK")});
    EXPECT_EQ(app().alerts().size(), 1u);
    EXPECT_EQ(app().alerts()[0].kind, host::AlertRecord::Message);
    EXPECT_EQ(app().alerts()[0].text, kAcknowledgement);
    EXPECT_TRUE(stillOpen);
    // Focus must have left the Acknowledgements button after the click.
    EXPECT_NE(focused, boxWidget(kAck));
    EXPECT_TRUE(ui().failures().empty());
}

TEST_F(AboutBox, CheckForUpdatesClosesTheBoxThenStartsACheckAskedForByTheUser) {
    serve(ok("16.03"));
    freshStart();
    startAbout();
    // Starting true means an inspect step that never ran fails the check below.
    bool checkInFlightInsideTheBox = true;
    open({UiAction::inspect([&] { checkInFlightInsideTheBox = prefs->versionRequest != nullptr; }),
          UiAction::click("Check for updates")});
    EXPECT_FALSE(checkInFlightInsideTheBox);
    ASSERT_NE(prefs->versionRequest, nullptr);
    EXPECT_TRUE(prefs->userInitiated);

    // Only a check the user asked for shows that nothing is newer.
    whenDialogShows({UiAction::click(host::WidgetQuery::index(kNotNow))});
    // settle lets the answer arrive and the update dialog show, where the script clicks the widget
    // at kNotNow.
    ASSERT_TRUE(settle());
    const std::vector<std::string> lines = ui().logLines();
    const auto at = [&](const std::string& line) {
        // A line not in the log gives lines.size(), so a missing line sorts last.
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    // The box is dismissed before the update dialog shows.
    EXPECT_LT(at(std::string("dialog dismissed: ") + kAboutBox), at(std::string("dialog shown: ") + kUpdateDialog));
    EXPECT_EQ(prefs->updateLabel.text(), kUpToDate);
    EXPECT_TRUE(ui().failures().empty());
}

TEST_F(AboutBox, TheUnregisteredCallbacksOpenTheMakersPages) {
    // Both callbacks are called directly, with no widget involved.
    about.__RegBtnCB();
    about.__URLbtnCB();
    EXPECT_EQ(app().appInfo().openedUrls, (std::vector<std::string>{"https://www.ondrel.example/downloads/plugins",
                                                                    "https://www.ondrel.example/"}));
}

TEST_F(AboutBox, PreShutdownRemovesTheBoxWithItsWidgets) {
    startAbout();
    app().appInfo().userName = "Ann Lee";
    open({UiAction::click("OK")});
    ASSERT_NE(ui().findWindow(kAboutBox), nullptr);
    ASSERT_EQ(about.userLabel.text(), "Ann Lee");
    // preShutdown removes the window and empties the user label text that the opening set.
    about.preShutdown();
    EXPECT_EQ(ui().findWindow(kAboutBox), nullptr);
    EXPECT_EQ(about.userLabel.text(), "");
}

TEST_F(AboutBox, ShutdownRemovesTheItemThenTheSubmenuUnlessASiblingsItemRemains) {
    {
        SCOPED_TRACE("alone");
        about.startup();
        about.shutdown();
        EXPECT_TRUE(aboutMenus().empty());
        EXPECT_EQ(ui().findMenuItem(kAboutMenu, kItem), nullptr);
        // Shutting down alone leaves nothing in the UI log.
        EXPECT_TRUE(ui().logLines().empty());
    }
    {
        SCOPED_TRACE("in a sibling's submenu that still holds its item");
        app().reset();
        ui().setPluginName("RailwrightTools");
        _t_MenuGroupOpaque* sibling =
            ui().addSiblingMenuGroup("TrackSigns", hdi::core::AboutBuiltinMenuGroup, kAboutMenu);
        ui().addSiblingMenuItem("TrackSigns", sibling, "Track Signs...");
        vx::About adopting;
        adopting.startup();
        adopting.shutdown();
        ASSERT_EQ(aboutMenus().size(), 1u);
        EXPECT_EQ(itemTexts(aboutMenus()[0]), std::vector<std::string>{"Track Signs..."});
    }
    {
        SCOPED_TRACE("its own submenu, which a sibling joined");
        app().reset();
        ui().setPluginName("RailwrightTools");
        vx::About making;
        making.startup();
        // The sibling joins after this plug-in made the group, so the group must outlive this
        // plug-in's shutdown.
        ui().addSiblingMenuItem("TrackSigns", making.aboutGroup.aiMenuGroup(), "Track Signs...");
        making.shutdown();
        ASSERT_EQ(aboutMenus().size(), 1u);
        EXPECT_EQ(itemTexts(aboutMenus()[0]), std::vector<std::string>{"Track Signs..."});
    }
    {
        SCOPED_TRACE("a sibling's submenu whose item is gone");
        app().reset();
        ui().setPluginName("RailwrightTools");
        _t_MenuGroupOpaque* sibling =
            ui().addSiblingMenuGroup("TrackSigns", hdi::core::AboutBuiltinMenuGroup, kAboutMenu);
        _t_AIMenuItemOpaque* theirs = ui().addSiblingMenuItem("TrackSigns", sibling, "Track Signs...");
        vx::About adopting;
        adopting.startup();
        // With the sibling's item removed before shutdown, the adopted group is empty once this
        // item goes, so it is removed too.
        ui().removeSiblingMenuItem(theirs);
        adopting.shutdown();
        EXPECT_TRUE(aboutMenus().empty());
    }
}

}  // namespace
}  // namespace family_test
