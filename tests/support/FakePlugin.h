// Small plug-ins for tests of the host's plug-in side: each is loaded through set-up hooks of its
// own, as a host loads a plug-in, writes what reaches it into a journal shared by the test, and
// runs what the test adds at each step of its life cycle. A sibling of the family can be played
// by one beside the real plug-in.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "HostFixture.h"
#include "hdi/core/Callback.h"
#include "hdi/core/Plugin.h"
#include "host/Plugins.h"

namespace testing_support {

// A callback that runs any function, for what a test registers with the framework.
class FnCallback : public hdi::core::Callback {
public:
    explicit FnCallback(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() const override {
        if (fn_) fn_();
    }
    [[nodiscard]] FnCallback* clone() const override { return new FnCallback(*this); }

private:
    std::function<void()> fn_;
};

class FakePlugin {
public:
    // At most this many fakes per test.
    static constexpr int kMaxLoaded = 8;

    // Loads a fake into the host under the name; it gives itself the name in its set-up hook and writes
    // "NAME setup", "NAME startup", "NAME postStartup", "NAME preShutdown", "NAME shutdown",
    // "NAME destroy" into the journal as those steps reach it.
    static FakePlugin& load(const std::string& name, std::vector<std::string>& journal);
    // Forgets every fake; the host must have forgotten them first (host::Application::reset).
    static void forgetAll();

    void record(const std::string& what) { journal_->push_back(name + " " + what); }

    std::string name;
    host::PluginSlot slot = host::kNoPlugin;
    hdi::core::Plugin* plugin = nullptr;  // the framework's object, from the set-up hook on
    bool setupAnswer = true;
    bool namesItself = true;  // its set-up hook gives the framework its name first
    // What the test adds to each step, run after the step is recorded.
    std::function<void()> atSetup, atStartup, atPostStartup, atPreShutdown, atShutdown, atDestroy;

private:
    template <int N>
    friend struct FakeHooks;
    bool setup(hdi::core::Plugin* p);
    void destroy(hdi::core::Plugin* p);
    void step(const char* what, const std::function<void()>& then);

    std::vector<std::string>* journal_ = nullptr;
};

// A fresh host per test in which fakes are loaded; the host's reset shuts down what still runs.
class PluginHostTest : public HostTest {
protected:
    void TearDown() override {
        HostTest::TearDown();
        FakePlugin::forgetAll();
    }
    static host::Plugins& plugins() { return app().plugins(); }
    FakePlugin& load(const std::string& name) { return FakePlugin::load(name, journal); }

    std::vector<std::string> journal;
};

}  // namespace testing_support
