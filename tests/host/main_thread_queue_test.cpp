/*
 * Drives the application's main-thread queue directly: a post holds a task until the main thread
 * pumps, pump runs the held tasks in posting order on the calling thread and returns how many ran,
 * and pumpUntil keeps pumping until a condition holds or a timeout passes. The fixture reaches the
 * queue through app(), so each test uses the queue of the application the host fixture provides.
 * Clearing the queue and resetting the application both destroy held tasks unrun, which the tests
 * observe through a shared pointer's use count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "Patience.h"
#include "host/MainThreadQueue.h"

using namespace std::chrono_literals;

namespace {

class MainThreadQueueTest : public testing_support::HostTest {
protected:
    host::MainThreadQueue& queue() { return app().mainThreadQueue(); }
};

TEST_F(MainThreadQueueTest, TasksPostedFromAnotherThreadRunOnTheMainThreadInOrderWhenPumped) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            queue().post([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    poster.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue().pending(), 3u);
    EXPECT_EQ(queue().pump(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>(3, mainThread)));
    EXPECT_EQ(queue().pump(), 0u);
}

TEST_F(MainThreadQueueTest, ATaskPostedByATaskWaitsForTheNextPump) {
    int inner = 0;
    queue().post([&] { queue().post([&] { ++inner; }); });
    // A pump runs only the tasks held when it began, so the task the outer one posts is left for
    // the next pump.
    EXPECT_EQ(queue().pump(), 1u);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(queue().pump(), 1u);
    EXPECT_EQ(inner, 1);
}

TEST_F(MainThreadQueueTest, PumpUntilWakesForWorkPostedLaterAndStopsWhenDone) {
    bool answered = false;
    std::thread worker([&] {
        std::this_thread::sleep_for(20ms);
        queue().post([&] { answered = true; });
    });
    EXPECT_TRUE(queue().pumpUntil([&] { return answered; }, testing_support::patience));
    worker.join();
}

TEST_F(MainThreadQueueTest, PumpUntilGivesUpAtItsTimeoutButStillRunsWhatCame) {
    int runs = 0;
    queue().post([&] { ++runs; });
    EXPECT_FALSE(queue().pumpUntil([] { return false; }, 30ms));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(queue().pumpUntil([] { return true; }, 0ms));  // asked before any waiting
}

TEST_F(MainThreadQueueTest, ClearAndResetDropTasksUnrunAndDestroyThem) {
    auto token = std::make_shared<int>(0);
    int runs = 0;
    queue().post([&runs, token] { ++runs; });
    queue().post([&runs, token] { ++runs; });
    // Each held task keeps one copy of token, so two tasks plus token itself make 3; once clear
    // destroys them only token is left.
    EXPECT_EQ(token.use_count(), 3);
    queue().clear();
    EXPECT_EQ(token.use_count(), 1);

    queue().post([&runs, token] { ++runs; });
    app().reset();
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(queue().pump(), 0u);
    EXPECT_EQ(runs, 0);
}

}  // namespace
