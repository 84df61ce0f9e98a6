/*
 * Exercises the host's menu model through the plug-in's menu classes. Plug-ins of one family share
 * a submenu in a built-in menu: each adopts a whole group with the exact title, or makes it if
 * none exists. The tests check who owns each group and item, when destroying a group succeeds, and
 * how choosing an item and the menu update reach member-function callbacks. Each test starts from
 * HostTest's setup with the plug-in named RailwrightTools, so its items are listed with that
 * owner. Another plug-in's groups and items are made through the Ui's sibling calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "hdi/core/Illustrator.h"
#include "hdi/core/Menu.h"
#include "hdi/core/Panel.h"
#include "host/Ui.h"

using namespace hdi::core;

namespace {

// Both an adopted group and a made one carry this title; the comparison in adoptOrMake is exact,
// so a title differing only in case counts as another group.
constexpr const char* kAboutGroup = "About Ondrel Plugins";

// The family's way to a shared submenu: adopt the first group with exactly this title that is not
// partial, else make it.
MenuGroup adoptOrMake(const std::string& title, BuiltinMenuGroup parent) {
    // Stays empty unless the loop finds a match, and the isEmpty check below relies on that to
    // fall back to making the group.
    MenuGroup group;
    for (std::uint32_t i = 0; i < Illustrator::instance()->menuGroupCount(); ++i) {
        // Each call hands back a new owning handle, so the candidate is freed on every iteration;
        // only its raw group and item handles are kept, wrapped in a new MenuGroup.
        std::unique_ptr<MenuGroup> candidate = Illustrator::instance()->menuGroupAtIndex(i);
        // A partial group is skipped even when its title matches, and the text compare is
        // case-sensitive; the AdoptionTest cases cover both.
        if (candidate->isPartial() || candidate->text() != title) continue;
        group = __accessCtor(candidate->aiMenuGroup(), candidate->aiMenuItemHandle());
        break;
    }
    // No whole group has this title, so a new one goes into the built-in parent, recorded under
    // the current plug-in.
    if (group.isEmpty()) group = MenuGroup(parent, title, true, false, false, false);
    return group;
}

// Records each callback it receives, so a test can assert how often and in what order menu items
// fired.
struct Chooser {
    std::vector<std::string> chosen;
    void about() { chosen.push_back("about"); }
};

class UiMenuTest : public testing_support::HostTest {
protected:
    host::Ui& ui() { return app().ui(); }
    void SetUp() override {
        HostTest::SetUp();
        // Every group and item made from here on is recorded under this name; itemTexts shows it
        // in parentheses.
        ui().setPluginName("RailwrightTools");
    }
    // Formats each item as "text (owner)", for example "Alpha Tools... (AlphaTools)", so one
    // comparison checks both order and ownership.
    std::vector<std::string> itemTexts(const _t_MenuGroupOpaque* group) {
        std::vector<std::string> out;
        for (const auto* item : ui().menuItems(*group)) out.push_back(item->text + " (" + item->owner + ")");
        return out;
    }
    // Counts groups whose title matches exactly; a count of 1 after adoption shows that no
    // duplicate submenu was made.
    int groupsTitled(const std::string& title) {
        int n = 0;
        for (const auto* g : ui().menuGroups()) n += g->title == title;
        return n;
    }
    Chooser chooser;
};

// One adoption scenario: the title and partial flag of the group a sibling made first, and whether
// adoptOrMake is expected to take that group over.
struct AdoptionCase {
    const char* name;
    std::string siblingTitle;
    bool partial;
    bool adopted;
    // Makes gtest print only the case name instead of the struct's bytes.
    friend void PrintTo(const AdoptionCase& c, std::ostream* os) { *os << c.name; }
};

class AdoptionTest : public UiMenuTest, public testing::WithParamInterface<AdoptionCase> {};

TEST_P(AdoptionTest, OnlyAWholeGroupWithTheExactTitleIsAdopted) {
    // The sibling makes its group and item first, so an adoptable submenu already holds the
    // sibling's item.
    _t_MenuGroupOpaque* sibling =
        ui().addSiblingMenuGroup("AlphaTools", AboutBuiltinMenuGroup, GetParam().siblingTitle, GetParam().partial);
    ui().addSiblingMenuItem("AlphaTools", sibling, "Alpha Tools...");

    MenuGroup group = adoptOrMake(kAboutGroup, AboutBuiltinMenuGroup);
    MenuItem item(group, "Railwright Tools...", __Callback<Chooser>(&chooser, &Chooser::about));

    // Adoption means holding the very handle the sibling got, not merely a group with the same
    // title.
    EXPECT_EQ(group.aiMenuGroup() == sibling, GetParam().adopted);
    EXPECT_EQ(group.text(), kAboutGroup);
    EXPECT_FALSE(group.isPartial());
    // In every case the lookup by title must return the group this plug-in now holds, even where a
    // partial group of that title also exists.
    const _t_MenuGroupOpaque* shared = ui().findMenuGroup(kAboutGroup);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, group.aiMenuGroup());
    if (GetParam().adopted) {
        EXPECT_EQ(groupsTitled(kAboutGroup), 1);
        // Items keep their insertion order: the sibling's item first, then this plug-in's.
        EXPECT_EQ(itemTexts(shared),
                  (std::vector<std::string>{"Alpha Tools... (AlphaTools)", "Railwright Tools... (RailwrightTools)"}));
    } else {
        EXPECT_EQ(shared->owner, "RailwrightTools");
        EXPECT_EQ(itemTexts(shared), (std::vector<std::string>{"Railwright Tools... (RailwrightTools)"}));
        // A made group gets its own item in the parent menu, and that item's opens field points
        // back at the submenu.
        EXPECT_EQ(group.aiMenuItemHandle()->opens, group.aiMenuGroup());
    }
    // Choosing by group title and item text runs Chooser::about once and logs the path as "menu:
    // group > item".
    ASSERT_TRUE(ui().chooseMenuItem(kAboutGroup, "Railwright Tools..."));
    EXPECT_EQ(chooser.chosen, (std::vector<std::string>{"about"}));
    EXPECT_EQ(ui().logLines().back(), "menu: About Ondrel Plugins > Railwright Tools...");
}

// Only the first case is adopted, a whole group with the exact title; the partial, different-case
// and different-title groups each lead to a new group.
INSTANTIATE_TEST_SUITE_P(Siblings, AdoptionTest,
                         testing::Values(AdoptionCase{"WholeGroup", kAboutGroup, false, true},
                                         AdoptionCase{"PartialGroupIgnored", kAboutGroup, true, false},
                                         AdoptionCase{"OtherCaseIgnored", "About ondrel Plugins", false, false},
                                         AdoptionCase{"OtherGroup", "Ondrel Plugins", false, false}),
                         [](const testing::TestParamInfo<AdoptionCase>& info) { return std::string(info.param.name); });

TEST_F(UiMenuTest, TheHostListsItsOwnGroupsFirstAndHandsOutOwningHandles) {
    Illustrator* host = Illustrator::instance();
    // Before the plug-in adds anything, the host holds just its three built-in groups.
    ASSERT_EQ(host->menuGroupCount(), 3u);
    std::vector<std::string> titles;
    for (std::uint32_t i = 0; i < host->menuGroupCount(); ++i) titles.push_back(host->menuGroupAtIndex(i)->text());
    EXPECT_EQ(titles, (std::vector<std::string>{"About", "Preferences", "Tool Palettes"}));
    // An index past the end gives a null handle rather than failing.
    EXPECT_EQ(host->menuGroupAtIndex(3), nullptr);

    // Making a submenu appends its group after the built-ins and adds the item that opens it to
    // the Preferences menu, owned by this plug-in.
    MenuGroup prefs(PreferencesBuiltinMenuGroup, "Ondrel Plugins", true, false, false, false);
    EXPECT_EQ(host->menuGroupCount(), 4u);
    EXPECT_EQ(host->menuGroupAtIndex(3)->aiMenuGroup(), prefs.aiMenuGroup());
    EXPECT_EQ(itemTexts(ui().builtinMenuGroup(PreferencesBuiltinMenuGroup)),
              (std::vector<std::string>{"Ondrel Plugins (RailwrightTools)"}));
}

TEST_F(UiMenuTest, AGroupStaysWhileAnotherPluginsItemsRemainInIt) {
    // This plug-in made the submenu; a sibling that started later put its item in it.
    MenuGroup group = adoptOrMake(kAboutGroup, AboutBuiltinMenuGroup);
    MenuItem item(group, "Railwright Tools...", __Callback<Chooser>(&chooser, &Chooser::about));
    // The sibling adds its item to the group this plug-in made; that item belongs to the sibling,
    // not to this plug-in.
    _t_AIMenuItemOpaque* siblingItem = ui().addSiblingMenuItem("AlphaTools", group.aiMenuGroup(), "Alpha Tools...");

    // Shutdown: the item first, then the group, which is kept for the sibling.
    item.destroy();
    // While another plug-in's item remains, destroy returns false and keeps the handle, logging a
    // note rather than a failure.
    EXPECT_FALSE(group.destroy());
    EXPECT_FALSE(group.isEmpty());
    const _t_MenuGroupOpaque* shared = ui().findMenuGroup(kAboutGroup);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(itemTexts(shared), (std::vector<std::string>{"Alpha Tools... (AlphaTools)"}));
    EXPECT_EQ(ui().logLines().back(),
              "note: menu group \"About Ondrel Plugins\" kept for RailwrightTools: it still holds \"Alpha Tools...\" "
              "of AlphaTools");
    EXPECT_TRUE(ui().failures().empty());

    // The sibling quits later and takes the submenu with it, opening item included.
    ui().removeSiblingMenuItem(siblingItem);
    // The sibling may remove the group only now that no other plug-in's items are left, and doing
    // so also takes the opening item out of the About menu.
    EXPECT_TRUE(ui().removeSiblingMenuGroup("AlphaTools", const_cast<_t_MenuGroupOpaque*>(shared)));
    EXPECT_EQ(ui().findMenuGroup(kAboutGroup), nullptr);
    EXPECT_TRUE(ui().menuItems(*ui().builtinMenuGroup(AboutBuiltinMenuGroup)).empty());
    // The plug-in's handle learns through the host that the group is gone, without any call on the
    // handle.
    EXPECT_TRUE(group.isEmpty());
}

TEST_F(UiMenuTest, ASiblingCannotTakeTheSubmenuWhileThisPluginsItemIsInIt) {
    _t_MenuGroupOpaque* sibling = ui().addSiblingMenuGroup("AlphaTools", AboutBuiltinMenuGroup, kAboutGroup);
    _t_AIMenuItemOpaque* siblingItem = ui().addSiblingMenuItem("AlphaTools", sibling, "Alpha Tools...");
    MenuGroup group = adoptOrMake(kAboutGroup, AboutBuiltinMenuGroup);
    MenuItem item(group, "Railwright Tools...", __Callback<Chooser>(&chooser, &Chooser::about));

    ui().removeSiblingMenuItem(siblingItem);
    // The group cannot go while this plug-in's item is still in it, even though the sibling made
    // the group.
    EXPECT_FALSE(ui().removeSiblingMenuGroup("AlphaTools", sibling));
    ASSERT_TRUE(ui().chooseMenuItem(kAboutGroup, "Railwright Tools..."));

    item.destroy();
    // No other plug-in's item remains now, so destroy succeeds and removes the group.
    EXPECT_TRUE(group.destroy());
    EXPECT_EQ(ui().findMenuGroup(kAboutGroup), nullptr);
    // The raw handles the host gave out are recognised as gone.
    EXPECT_TRUE(__accessCtor(sibling, nullptr).isEmpty());
}

TEST_F(UiMenuTest, DestroyingAGroupOfOnlyThisPluginsItemsTakesThemAlong) {
    MenuGroup group = adoptOrMake(kAboutGroup, AboutBuiltinMenuGroup);
    MenuItem item(group, "Railwright Tools...", __Callback<Chooser>(&chooser, &Chooser::about));
    // A copy shares the same host group, so destroying through the copy empties the original
    // handle as well.
    MenuGroup copy = group;
    EXPECT_TRUE(copy.destroy());
    EXPECT_TRUE(group.isEmpty());
    // An emptied handle reports no text and no opening item.
    EXPECT_EQ(group.text(), "");
    EXPECT_EQ(group.aiMenuItemHandle(), nullptr);
    item.setChecked(true);  // the item went with its group
    item.destroy();
    EXPECT_FALSE(ui().chooseMenuItem(kAboutGroup, "Railwright Tools..."));
    // Destroying a handle that never held a group reports false.
    EXPECT_FALSE(MenuGroup().destroy());
    EXPECT_TRUE(ui().menuItems(*ui().builtinMenuGroup(AboutBuiltinMenuGroup)).empty());
    // An item for an empty group is empty too.
    MenuItem orphan(group, "Nowhere", __Callback<Chooser>(&chooser, &Chooser::about));
    EXPECT_EQ(ui().findMenuItem(kAboutGroup, "Nowhere"), nullptr);
}

TEST_F(UiMenuTest, WhatThePluginMadeBeforeItWasNamedStaysItsOwn) {
    // Anything made while the name is empty is recorded under the plug-in once it is named, so the
    // later destroy finds only this plug-in's items and succeeds.
    ui().setPluginName("");
    MenuGroup group = adoptOrMake(kAboutGroup, AboutBuiltinMenuGroup);
    MenuItem item(group, "Railwright Tools...", __Callback<Chooser>(&chooser, &Chooser::about));
    ui().setPluginName("RailwrightTools");
    EXPECT_EQ(itemTexts(group.aiMenuGroup()), (std::vector<std::string>{"Railwright Tools... (RailwrightTools)"}));
    EXPECT_TRUE(group.destroy());
}

// The Tool Palettes item and the menu update, the way the plug-in wires them.
struct PaletteOwner {
    Panel panel = Panel("Railwright Tools", Size(Panel::typicalWidth, 82), false, false, 16600, 16604);
    MenuItem item;
    // toggle flips the panel, and updateMenus copies its visibility into the checkmark; the host
    // runs updateMenus only when asked for an update, so the checkmark can lag behind.
    void toggle() { panel.setVisible(!panel.visible()); }
    void updateMenus() { item.setChecked(panel.visible()); }
};

TEST_F(UiMenuTest, TheToolPalettesItemTogglesThePanelAndTheUpdateSetsItsCheckmark) {
    PaletteOwner owner;
    // An item in the built-in Tool Palettes group needs no submenu; its callback is bound to
    // owner.
    owner.item = MenuItem(ToolPalettesBuiltinMenuGroup, "Railwright Tools",
                          __Callback<PaletteOwner>(&owner, &PaletteOwner::toggle));
    // The host runs this callback on each updateMenus call, and nothing else updates the
    // checkmark.
    ui().setMenuUpdateCallback(__Callback<PaletteOwner>(&owner, &PaletteOwner::updateMenus));
    // A view of the host's record of the item, read again after each update to see the checkmark.
    const auto* item = ui().findMenuItem("Tool Palettes", "Railwright Tools");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->owner, "RailwrightTools");

    ASSERT_TRUE(ui().chooseMenuItem("Tool Palettes", "Railwright Tools"));
    EXPECT_TRUE(owner.panel.visible());
    EXPECT_FALSE(item->checked);  // until the host asks for an update
    ui().updateMenus();
    EXPECT_TRUE(item->checked);

    // Hides the panel as if the user closed it, so only the next update can clear the checkmark.
    ASSERT_TRUE(ui().setPanelShown("Railwright Tools", false));  // closed by the user
    ui().updateMenus();
    EXPECT_FALSE(item->checked);
    // Only menu choices and panel changes are logged; the checkmark changes leave no log line.
    EXPECT_EQ(ui().logLines(),
              (std::vector<std::string>{"menu: Tool Palettes > Railwright Tools", "panel shown: Railwright Tools",
                                        "panel hidden: Railwright Tools"}));
    owner.item.destroy();
    // Destroying the item removes it from the built-in group.
    EXPECT_EQ(ui().findMenuItem("Tool Palettes", "Railwright Tools"), nullptr);
}

}  // namespace
