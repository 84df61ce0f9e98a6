/*
 * Checks that __Callback<Counter> runs the bound plain or const member on its object when
 * executed, does nothing when either the object or the method is null, and that a clone made
 * through the Callback base keeps calling the same object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "hdi/core/Callback.h"

namespace {

struct Counter {
    int calls = 0;
    // Mutable so that peek, a const method, can still count its calls.
    mutable int constCalls = 0;
    void bump() { ++calls; }
    void peek() const { ++constCalls; }
};

TEST(Callback, ExecuteRunsTheMethodOrElseTheConstMethodOnTheObject) {
    Counter c;
    hdi::core::__Callback<Counter> plain(&c, &Counter::bump);
    hdi::core::__Callback<Counter> viaConst(&c, &Counter::peek);
    plain.execute();
    viaConst.execute();
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.constCalls, 1);
}

TEST(Callback, WithoutObjectOrMethodNothingRuns) {
    Counter c;
    hdi::core::__Callback<Counter> noObject(nullptr, &Counter::bump);
    hdi::core::__Callback<Counter> noMethod(&c, static_cast<hdi::core::__Callback<Counter>::Method>(nullptr));
    noObject.execute();
    noMethod.execute();
    EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(c.constCalls, 0);
}

TEST(Callback, AClonePolymorphicallyRunsTheSameMethodOnTheSameObject) {
    Counter c;
    std::unique_ptr<hdi::core::Callback> clone;
    {
        // The temporary is destroyed at the closing brace, so two counted calls through the clone
        // show it carries the object and method itself.
        const hdi::core::__Callback<Counter> temporary(&c, &Counter::bump);
        const hdi::core::Callback& base = temporary;
        clone.reset(base.clone());
    }
    clone->execute();
    clone->execute();
    EXPECT_EQ(c.calls, 2);
}

}  // namespace
