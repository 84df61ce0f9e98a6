// The family's shared submenu under the host's Preferences menu: made by the first plug-in that
// asks, adopted by the others, with each plug-in's own item in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostFixture.h"
#include "host/Ui.h"
#include "vx/vxBasePrefs.h"

namespace {

// Each test starts with the host's UI set to the plug-in name "RailwrightTools", so the groups and
// items that makePrefsMenu creates belong to that plug-in and can be told apart from those a
// sibling ("OtherPlugin") adds directly through the UI.
class PrefsMenu : public testing_support::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        app().ui().setPluginName("RailwrightTools");
    }
    static host::Ui& ui() { return app().ui(); }
    // Collects the item texts in the order the UI returns them; for a sorted group that order is
    // alphabetical, whatever the order of insertion.
    static std::vector<std::string> itemTexts(const _t_MenuGroupOpaque* group) {
        std::vector<std::string> texts;
        for (const auto* item : ui().menuItems(*group)) texts.push_back(item->text);
        return texts;
    }
    // The groups titled "Ondrel Plugins" that are still alive.
    static int familyGroups() {
        int count = 0;
        // Counts every live group with that title, whichever plug-in made it; each match adds one
        // through the bool-to-int conversion.
        for (const auto* group : ui().menuGroups()) count += group->title == "Ondrel Plugins";
        return count;
    }

    vx::vxBasePrefs prefs;
};

TEST_F(PrefsMenu, TheFirstPluginMakesTheSortedSubmenuInThePreferencesGroup) {
    // No group with the title exists yet, so this call must create the group, open it from the
    // built-in Preferences group, and add the plug-in's item with "..." appended.
    prefs.makePrefsMenu("Railwright Tools");
    const _t_MenuGroupOpaque* group = ui().findMenuGroup("Ondrel Plugins");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->sorted);
    EXPECT_FALSE(group->inlined);
    EXPECT_FALSE(group->separatorAbove);
    EXPECT_FALSE(group->separatorBelow);
    ASSERT_NE(group->opener, nullptr);
    EXPECT_EQ(group->opener->group, ui().builtinMenuGroup(hdi::core::PreferencesBuiltinMenuGroup));
    EXPECT_EQ(itemTexts(group), std::vector<std::string>{"Railwright Tools..."});
    EXPECT_EQ(prefs.prefsGroup.aiMenuGroup(), group);
}

TEST_F(PrefsMenu, ASiblingsSubmenuIsAdoptedAndItsPartialGroupsPassedOver) {
    // The group added with the trailing true is the partial one; makePrefsMenu must skip it and
    // adopt the complete group added next.
    ui().addSiblingMenuGroup("OtherPlugin", hdi::core::PreferencesBuiltinMenuGroup, "Ondrel Plugins", true);
    _t_MenuGroupOpaque* sibling =
        ui().addSiblingMenuGroup("OtherPlugin", hdi::core::PreferencesBuiltinMenuGroup, "Ondrel Plugins");
    ui().addSiblingMenuItem("OtherPlugin", sibling, "Track Signs...");
    prefs.makePrefsMenu("Railwright Tools");
    EXPECT_EQ(prefs.prefsGroup.aiMenuGroup(), sibling);
    // The sibling's item came first, yet this plug-in's item is listed first, because the adopted
    // group is sorted.
    EXPECT_EQ(itemTexts(sibling), (std::vector<std::string>{"Railwright Tools...", "Track Signs..."}));
    EXPECT_EQ(familyGroups(), 2);  // the partial one and the sibling's; none made
}

TEST_F(PrefsMenu, TheItemsCallbackDoesNothing) {
    prefs.makePrefsMenu("Railwright Tools");
    // chooseMenuItem answers true when it found and chose the item; the empty alert and failure
    // lists then show that the callback did nothing.
    EXPECT_TRUE(ui().chooseMenuItem("Ondrel Plugins", "Railwright Tools..."));
    EXPECT_TRUE(app().alerts().empty());
    EXPECT_TRUE(ui().failures().empty());
}

}  // namespace
