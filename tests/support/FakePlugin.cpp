/*
 * Gives each fake plug-in a separate pair of static set-up and destroy entry points, so the host
 * loads it as it would a real plug-in. Fakes fill a fixed table in load order, and a hook table
 * built at compile time ties the hooks at index N to fakes[N]. The set-up hook registers the four
 * life-cycle callbacks; each records its step in the shared journal, then runs whatever the test
 * attached. forgetAll empties the table so the next test starts again from place 0.
 */
#include "FakePlugin.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <utility>

#include "host/Application.h"

namespace testing_support {

namespace {
std::array<std::unique_ptr<FakePlugin>, FakePlugin::kMaxLoaded> fakes;
int loaded = 0;
}  // namespace

// The hooks of the fake in table place N: a host knows a plug-in only by its two entry points.
template <int N>
struct FakeHooks {
    static bool setup(hdi::core::Plugin* p) { return fakes[N]->setup(p); }
    static void destroy(hdi::core::Plugin* p) { fakes[N]->destroy(p); }
};

namespace {
template <int... N>
constexpr std::array<host::PluginHooks, sizeof...(N)> hookTable(std::integer_sequence<int, N...>) {
    return {host::PluginHooks{&FakeHooks<N>::setup, &FakeHooks<N>::destroy}...};
}
constexpr auto kHooks = hookTable(std::make_integer_sequence<int, FakePlugin::kMaxLoaded>());
}  // namespace

FakePlugin& FakePlugin::load(const std::string& name, std::vector<std::string>& journal) {
    // The ninth load in a test throws rather than running past the table.
    if (loaded == kMaxLoaded) throw std::length_error("too many fake plug-ins in one test");
    auto& fake = fakes[loaded];
    fake = std::make_unique<FakePlugin>();
    // Name and journal are set before the host's load, so they are ready whenever the hooks run.
    fake->name = name;
    fake->journal_ = &journal;
    fake->slot = host::Application::instance().plugins().load(kHooks[loaded], name);
    // The count advances only after the host's load returns, so a load that throws leaves its
    // place free for reuse.
    ++loaded;
    return *fake;
}

void FakePlugin::forgetAll() {
    // Every place is cleared, including ones never loaded in this test.
    for (auto& fake : fakes) fake.reset();
    loaded = 0;
}

void FakePlugin::step(const char* what, const std::function<void()>& then) {
    record(what);
    if (then) then();
}

bool FakePlugin::setup(hdi::core::Plugin* p) {
    plugin = p;
    if (namesItself) p->setName(name);
    // The callbacks capture this, so a fake must stay alive until the host has dropped them; hence
    // forgetAll runs after the host's reset.
    p->setStartupCallback(FnCallback([this] { step("startup", atStartup); }));
    p->setPostStartupCallback(FnCallback([this] { step("postStartup", atPostStartup); }));
    p->setPreShutdownCallback(FnCallback([this] { step("preShutdown", atPreShutdown); }));
    p->setShutdownCallback(FnCallback([this] { step("shutdown", atShutdown); }));
    step("setup", atSetup);
    // Returning setupAnswer to the host lets a test make set-up fail.
    return setupAnswer;
}

void FakePlugin::destroy(hdi::core::Plugin*) { step("destroy", atDestroy); }

}  // namespace testing_support
