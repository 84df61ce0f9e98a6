/*
 * Tests the record of a base tool number that toolSet keeps in the host's preferences under
 * "Vx"/"baseT". getBaseTool answers -2 when no value is recorded, when 0 is recorded, or when the
 * stored value is not a 32-bit integer. The record lasts through a host reset.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "HostFixture.h"
#include "vx/toolSet.h"

namespace {

using ToolSetTest = testing_support::HostTest;

// Answers -1 when the key is absent; std::get throws if the stored value is not an int32, so call
// this only where an integer is expected.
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

    // Clearing writes 0 instead of removing the key, which is why the read below gives 0 and not
    // -1.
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

// A real number, even a whole one such as 7.0, is not taken as a tool number.
TEST_F(ToolSetTest, AStoredRealIsNoToolNumber) {
    ASSERT_TRUE(app().preferences().set("Vx", "baseT", 7.0));
    EXPECT_EQ(vx::toolSet::getBaseTool(), -2);
}

}  // namespace
