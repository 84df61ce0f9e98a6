// One drag event end to end through the plug-in, as the host sends it: the host's undo of the
// previous event, its location snapping, the drag callback with its two hit tests and the drawing
// call, and the annotation message to the plug-in's annotator. The plug-in is loaded through its
// set-up hooks and started; the drag begins at the last end of a track (in its middle for the
// stub) in documents of 0, 10,000 and 100,000 other paths.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "BenchDocuments.h"
#include "StdoutToNull.h"
#include "hdi/core/Plugin.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/Plugins.h"

using namespace hdi::core;

namespace {

// Undone art stays behind as tombstones until the document closes, so every run is bounded.
constexpr std::int64_t kDragEvents = 50000;

// A preferences folder of the benchmark's own, with a returning user's file: no welcome, no
// update check at start-up, and the user's own preferences never touched.
class PrefsFolder {
public:
    PrefsFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rw-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        std::filesystem::create_directories(path_ / "Ondrel" / "Railwright Tools 16");
        std::ofstream(path_ / "Ondrel" / "Railwright Tools 16" / "Preferences") << R"({"Prefs":{"autoVCheck":false}})";
    }
    ~PrefsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const ArtboardPoint kTrackEnd{-100, -200};
const ArtboardPoint kTrackMiddle{-150, -200};

void dragEvents(benchmark::State& state, const char* tool, const ArtboardPoint& start) {
    bench::StdoutToNull quiet;
    PrefsFolder prefs;
    host::Application& app = host::Application::instance();
    app.setPreferencesRoot(prefs.path());
    host::Document& doc = bench::scatteredDocument(state.range(0));
    doc.addPath(host::cornerAnchors({{-200, -200}, {-100, -200}}));
    host::Plugins& plugins = app.plugins();
    plugins.load({&pluginSetup, &pluginDestroy}, "RailwrightTools");
    plugins.startUp();
    if (!plugins.selectTool(tool) || !plugins.mouseDown(start) || !plugins.drag(start.offset(60, 5))) {
        state.SkipWithError("the host refused the drag");
        return;
    }
    // Two places in turn, so that no event repeats the one before.
    const ArtboardPoint to[2] = {start.offset(60, 5), start.offset(70, 8)};
    std::size_t i = 0;
    for (auto _ : state) plugins.drag(to[++i & 1]);
    if (doc.pathCount() < 2) state.SkipWithError("the drawing made nothing");
    plugins.mouseUp(to[i & 1]);
    app.reset();
}

void BM_TurnoutDragEvent(benchmark::State& state) { dragEvents(state, "Turnout Tool", kTrackEnd); }
void BM_CrossoverDragEvent(benchmark::State& state) { dragEvents(state, "Crossover Tool", kTrackEnd); }
void BM_CurveDragEvent(benchmark::State& state) { dragEvents(state, "Curve Tool", kTrackEnd); }
void BM_LineDragEvent(benchmark::State& state) { dragEvents(state, "Line Tool", kTrackEnd); }
void BM_StubDragEvent(benchmark::State& state) { dragEvents(state, "Stub Tool", kTrackMiddle); }

#define DRAG_EVENT_BENCHMARK(name) \
    BENCHMARK(name)                \
        ->Arg(0)                   \
        ->Arg(10000)               \
        ->Arg(100000)              \
        ->Iterations(kDragEvents)  \
        ->Repetitions(5)           \
        ->ReportAggregatesOnly(true)

DRAG_EVENT_BENCHMARK(BM_TurnoutDragEvent);
DRAG_EVENT_BENCHMARK(BM_CrossoverDragEvent);
DRAG_EVENT_BENCHMARK(BM_CurveDragEvent);
DRAG_EVENT_BENCHMARK(BM_LineDragEvent);
DRAG_EVENT_BENCHMARK(BM_StubDragEvent);

}  // namespace
