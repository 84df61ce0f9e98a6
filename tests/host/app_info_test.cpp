/*
 * Checks that the details the plugin reads through the host singleton come from the driver's
 * appInfo record. A fresh host reports major version 17 and empty user fields, values the driver
 * sets show up at once, reset() brings back the fresh values, and opened addresses are only
 * logged, in call order.
 */
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "hdi/core/Illustrator.h"

using hdi::core::Illustrator;

namespace {

class AppInfoTest : public testing_support::HostTest {};

TEST_F(AppInfoTest, AFreshHostIsVersion17WithNoRegisteredUser) {
    Illustrator* ai = Illustrator::instance();
    EXPECT_EQ(ai->majorVersion(), 17);
    EXPECT_EQ(ai->userName(), "");
    EXPECT_EQ(ai->userOrganization(), "");
}

TEST_F(AppInfoTest, ThePluginSeesWhatTheDriverSet) {
    app().appInfo().majorVersion = 28;
    app().appInfo().userName = "Ann Lee";
    app().appInfo().userOrganization = "Model Club";
    Illustrator* ai = Illustrator::instance();
    EXPECT_EQ(ai->majorVersion(), 28);
    EXPECT_EQ(ai->userName(), "Ann Lee");
    EXPECT_EQ(ai->userOrganization(), "Model Club");

    // The same pointer from before the reset now reports fresh values.
    app().reset();
    EXPECT_EQ(ai->majorVersion(), 17);
    EXPECT_EQ(ai->userName(), "");
}

TEST_F(AppInfoTest, OpenedAddressesAreRecordedInOrderAndNeverOpened) {
    Illustrator::instance()->openURL("https://www.railwright.example/downloads/plugins");
    Illustrator::instance()->openURL("https://www.railwright.example/");
    EXPECT_EQ(app().appInfo().openedUrls, (std::vector<std::string>{"https://www.railwright.example/downloads/plugins",
                                                                    "https://www.railwright.example/"}));
    app().reset();
    EXPECT_TRUE(app().appInfo().openedUrls.empty());
}

}  // namespace
