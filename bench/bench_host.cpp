// The headless host's costs that every drag event pays: hit tests and undo of a tool interaction.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "BenchDocuments.h"
#include "hdi/core/Art.h"
#include "hdi/core/HitData.h"
#include "host/Application.h"
#include "host/Document.h"

using namespace hdi::core;

namespace {


// A hit test of one point against the whole document, as the mouse-down makes it.
void BM_HitTest(benchmark::State& state) {
    bench::scatteredDocument(state.range(0));
    const double side = bench::scatterSide(state.range(0));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0.0, side);
    std::vector<ArtboardPoint> points(1024);
    for (auto& p : points) p = {pos(rng), pos(rng)};
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        HitData hit(nullptr, points[i++ & 1023], SegPointOrSegmentHitRequest, 6.0);
        hits += hit.hit();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HitTest)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

// Undo of an interaction that made three paths (timed alone: the making is not counted).
void BM_UndoThreePaths(benchmark::State& state) {
    host::Document& doc = bench::scatteredDocument(state.range(0));
    doc.beginInteraction();
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            Art piece(PathArtType, AboveAllPaintOrder);
            piece.path()->setSegPoints(0, host::cornerAnchors({{0, 0}, {10, 0}}));
            piece.select();
        }
        const auto start = std::chrono::steady_clock::now();
        doc.undoInteraction();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    doc.endInteraction();
}
// Undone art stays behind as tombstones until the document closes, so the run is bounded.
BENCHMARK(BM_UndoThreePaths)->Arg(0)->Arg(10000)->UseManualTime()->Iterations(200000)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
