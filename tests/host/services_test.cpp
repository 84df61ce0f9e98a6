/*
 * Checks that the plugin's services reach the test host and come back. Alerts are recorded in call
 * order and passed to a responder, and preferences are typed and survive a reload of their root. A
 * quick line takes the document's current style and is placed in front, and cursor and modifier
 * state set on the host is what the plugin reads.
 */
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "hdi/core/AiPreferences.h"
#include "hdi/core/Alerts.h"
#include "hdi/core/Art.h"
#include "hdi/core/Draw.h"
#include "hdi/core/Illustrator.h"
#include "hdi/core/Plugin.h"

using namespace hdi::core;

namespace {

class ServicesTest : public testing_support::HostTest {};

TEST_F(ServicesTest, AlertsAreLoggedAndAnswered) {
    std::vector<std::string> answered;
    // The responder is called for every alert, the beep included, and a beep's text is empty, so
    // the third answer expected is an empty string.
    app().setAlertResponder([&](const host::AlertRecord& a) { answered.push_back(a.text); });
    alerts::message("Hello");
    alerts::error("Too many");
    alerts::beep();
    // One record is kept per call, in the order the alerts were raised.
    ASSERT_EQ(app().alerts().size(), 3u);
    EXPECT_EQ(app().alerts()[0].kind, host::AlertRecord::Message);
    EXPECT_EQ(app().alerts()[1].kind, host::AlertRecord::Error);
    EXPECT_EQ(app().alerts()[1].text, "Too many");
    EXPECT_EQ(app().alerts()[2].kind, host::AlertRecord::Beep);
    EXPECT_EQ(answered, (std::vector<std::string>{"Hello", "Too many", ""}));
}

TEST_F(ServicesTest, HostPreferencesAreTypedAndKeptBetweenRuns) {
    ai::Preferences* prefs = Illustrator::instance()->preferences();
    double angle = -1;
    std::int32_t n = -1;
    // A key that is missing makes the read return false and leaves the out value at its sentinel
    // of -1.
    EXPECT_FALSE(prefs->getFloatPref("", "constrain/angle", angle));
    EXPECT_EQ(angle, -1);
    ASSERT_TRUE(prefs->setFloatPref("", "constrain/angle", 30.0));
    ASSERT_TRUE(prefs->setIntPref("Vx", "baseT", 17));
    EXPECT_FALSE(prefs->getIntPref("", "constrain/angle", n));  // a real is not an integer

    app().setPreferencesRoot(tmp.path());  // as the next run of the host reads them
    // Reloading from the same root finds both values, so each set wrote its value to the file
    // rather than only to memory.
    EXPECT_TRUE(prefs->getFloatPref("", "constrain/angle", angle));
    EXPECT_EQ(angle, 30.0);
    EXPECT_TRUE(prefs->getIntPref("Vx", "baseT", n));
    EXPECT_EQ(n, 17);
    EXPECT_TRUE(prefs->getFloatPref("Vx", "baseT", angle));  // an integer reads as a real
    EXPECT_EQ(angle, 17.0);

    // After a corrupt file is reloaded, the earlier values are gone rather than kept.
    testing_support::writeFile(app().preferences().file(), "{ not json");
    app().setPreferencesRoot(tmp.path());
    EXPECT_FALSE(prefs->getIntPref("Vx", "baseT", n));
}

TEST_F(ServicesTest, QuickLineTakesTheCurrentStyleAboveAll) {
    // An earlier path, so that the order of paths() shows where the quick line is placed.
    ArtObject* first = line({{0, 0}, {1, 1}});
    doc->currentStyle.stroke.width = 2.5;
    auto made = draw::line({0, 0}, {10, 5});
    ASSERT_FALSE(made->isEmpty());
    ArtObject* node = made->aiArtHandle();
    made.reset();  // the wrapper goes, the line stays
    ASSERT_TRUE(host::isLiveArt(node));
    // The quick line is at the front of paths() and the earlier path is at the back.
    EXPECT_EQ(doc->paths().front(), node);
    EXPECT_EQ(doc->paths().back(), first);
    // The line is open, has two corner anchors and takes the stroke width that was set on
    // currentStyle before the call.
    EXPECT_EQ(node->segs(), host::cornerAnchors({{0, 0}, {10, 5}}));
    EXPECT_EQ(node->style().stroke.width, 2.5);
    EXPECT_FALSE(node->closed());
}

TEST_F(ServicesTest, ToolEventStateReachesThePlugin) {
    // Both values are set on the host side and read back through the plugin's current tool and
    // modifierKeysPressed().
    app().setCursorLocation({12, 34});
    app().setModifierKeys(OptionModifierKey | ShiftModifierKey);
    EXPECT_EQ(Plugin::instance()->currentTool()->cursorLoc(), ArtboardPoint(12, 34));
    EXPECT_EQ(modifierKeysPressed(), OptionModifierKey | ShiftModifierKey);
}

}  // namespace
