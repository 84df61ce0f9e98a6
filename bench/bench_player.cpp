// The player's whole run of each example session: the plug-in loaded and started, the session's
// lines replayed, the plug-in shut down, and the plan written as SVG and JSON. The preference
// file (written at start-up and twice at quit) and the plans go to a folder of the benchmark's own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>

#include "hdi/core/Plugin.h"
#include "host/Application.h"
#include "player/Player.h"

namespace {

// Takes whatever the player prints and keeps nothing.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_PlayExample(benchmark::State& state, const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path dir = pattern;
    std::vector<player::SessionError> errors;
    const auto session =
        player::readSession(std::filesystem::path(RW_SOURCE_DIR) / "examples" / (name + ".session"), errors);
    if (!session) {
        state.SkipWithError("the example cannot be read");
        return;
    }
    NullBuffer nothing;
    std::ostream out(&nothing);
    player::Options options;
    options.outDir = dir;
    options.prefsRoot = dir / "preferences";
    player::Player player({&hdi::core::pluginSetup, &hdi::core::pluginDestroy}, std::move(options), out, out);
    // The first run makes the preference file, as a returning user has it afterwards.
    if (!player.run(*session)) state.SkipWithError("the example did not run");
    for (auto _ : state) benchmark::DoNotOptimize(player.run(*session));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

BENCHMARK_CAPTURE(BM_PlayExample, yard_ladder, std::string("yard-ladder"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayExample, oval_passing_siding, std::string("oval-passing-siding"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayExample, easement_curves, std::string("easement-curves"))->Unit(benchmark::kMillisecond);

}  // namespace
