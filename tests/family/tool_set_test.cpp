#include <gtest/gtest.h>

#include <cstdint>

#include "HostFixture.h"
#include "vx/toolSet.h"

namespace {

using ToolSetTest = testing_support::HostTest;

std::int32_t stored(host::Application& app) {
    const auto* value = app.preferences().find("Vx", "baseT");
    return value ? std::get<std::int32_t>(*value) : -1;
}

TEST_F(ToolSetTest, NothingRecordedOrZeroMeansNoBaseTool) {
    EXPECT_EQ(vx::toolSet::getBaseTool(), -2);
    vx::toolSet::setBaseTool(0);
    EXPECT_EQ(vx::toolSet::getBaseTool(), -2);
}

TEST_F(ToolSetTest, ARecordedToolIsHandedOnUntilCleared) {
    vx::toolSet::setBaseTool(4711);
    EXPECT_EQ(vx::toolSet::getBaseTool(), 4711);
    EXPECT_EQ(vx::toolSet::readToolFile(), 4711);
    EXPECT_EQ(stored(app()), 4711);

    vx::toolSet::clearBaseTool();
    EXPECT_EQ(stored(app()), 0);
    EXPECT_EQ(vx::toolSet::getBaseTool(), -2);
}

TEST_F(ToolSetTest, TheRecordOutlivesTheHostRun) {
    vx::toolSet::writeToolFile(12);
    app().reset();  // the next run reads the host's preference file again
    EXPECT_EQ(vx::toolSet::getBaseTool(), 12);
    vx::toolSet::clearToolFile();
    vx::toolSet::deleteToolFile();
    EXPECT_EQ(vx::toolSet::getBaseTool(), -2);
}

// Start-up as the family's plug-ins run it: the first records its first tool, a later one in the
// same run joins that tool's group, and post-start-up clears the record for the next run. A run
// that ends before post-start-up hands its number to the next.
TEST_F(ToolSetTest, TheHandOffAcrossTwoStartUps) {
    ASSERT_EQ(vx::toolSet::getBaseTool(), -2);
    vx::toolSet::setBaseTool(301);
    EXPECT_EQ(vx::toolSet::getBaseTool(), 301);
    vx::toolSet::clearBaseTool();
    app().reset();

    ASSERT_EQ(vx::toolSet::getBaseTool(), -2);
    vx::toolSet::setBaseTool(415);
    app().reset();
    EXPECT_EQ(vx::toolSet::getBaseTool(), 415);
    EXPECT_EQ(stored(app()), 415);
}

TEST_F(ToolSetTest, AStoredRealIsNoToolNumber) {
    ASSERT_TRUE(app().preferences().set("Vx", "baseT", 7.0));
    EXPECT_EQ(vx::toolSet::getBaseTool(), -2);
}

}  // namespace
