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

// 1,024 points spread over the document of n paths, the same for every run.
std::vector<ArtboardPoint> probePoints(std::int64_t n) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0.0, bench::scatterSide(n));
    std::vector<ArtboardPoint> points(1024);
    for (auto& p : points) p = {pos(rng), pos(rng)};
    return points;
}

// The scattered document with its hit index built: the first hit test in a document files every
// path (measured alone by BM_FirstHitTest), and the runs below measure what follows.
host::Document& indexedDocument(std::int64_t n) {
    host::Document& doc = bench::scatteredDocument(n);
    doc.hitTest({0, 0}, SegPointOrSegmentHitRequest, 6.0);
    return doc;
}

// A hit test of one point against the whole document, as the mouse-down makes it.
void BM_HitTest(benchmark::State& state) {
    indexedDocument(state.range(0));
    const std::vector<ArtboardPoint> points = probePoints(state.range(0));
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        HitData hit(nullptr, points[i++ & 1023], SegPointOrSegmentHitRequest, 6.0);
        hits += hit.hit();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HitTest)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oLogN);

// The first hit test in a document of n paths, which files all of them in the index.
void BM_FirstHitTest(benchmark::State& state) {
    for (auto _ : state) {
        host::Document& doc = bench::scatteredDocument(state.range(0));
        const auto start = std::chrono::steady_clock::now();
        const host::HitResult hit = doc.hitTest({0, 0}, SegPointOrSegmentHitRequest, 6.0);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(hit);
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}
BENCHMARK(BM_FirstHitTest)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same hit tests by the plain walk over every path, which the index spares.
void BM_HitTestByWalk(benchmark::State& state) {
    const host::Document& doc = bench::scatteredDocument(state.range(0));
    const std::vector<ArtboardPoint> points = probePoints(state.range(0));
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const host::HitResult hit = doc.walkHitTest(points[i++ & 1023], SegPointOrSegmentHitRequest, 6.0);
        hits += hit.art != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HitTestByWalk)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

// The index's upkeep for one path: a path made at one place and a hit test at another (which
// files the path first), then its disposal and another hit test (which unfiles it). Less two
// hit tests (BM_HitTest), what remains is the making, the disposal and the upkeep.
void BM_PathUpkeep(benchmark::State& state) {
    indexedDocument(state.range(0));
    const std::vector<ArtboardPoint> points = probePoints(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        const ArtboardPoint& at = points[i++ & 1023];
        Art piece(PathArtType, AboveAllPaintOrder);
        piece.path()->setSegPoints(0, host::cornerAnchors({at, at.offset(20, 0)}));
        HitData first(nullptr, points[i++ & 1023], SegPointOrSegmentHitRequest, 6.0);
        piece.dispose();
        HitData second(nullptr, points[i++ & 1023], SegPointOrSegmentHitRequest, 6.0);
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
    }
}
// Disposed art stays behind as tombstones until the document closes, so the run is bounded.
BENCHMARK(BM_PathUpkeep)->Arg(100)->Arg(10000)->Arg(100000)->Iterations(20000);

// Undo of an interaction that made three paths (timed alone: the making is not counted).
void BM_UndoThreePaths(benchmark::State& state) {
    host::Document& doc = indexedDocument(state.range(0));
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
BENCHMARK(BM_UndoThreePaths)
    ->Arg(0)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(200000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The host's share of a drag event: the undo of the last event's three paths, the event's two hit
// tests (at the mouse-down and at the cursor, which wanders up to 250 points away; all but
// guides, 2 pixels) and three new paths from the mouse-down to the cursor.
void BM_DragEventHostShare(benchmark::State& state) {
    host::Document& doc = indexedDocument(state.range(0));
    const ArtboardPoint down = probePoints(state.range(0))[0];
    std::size_t i = 0;
    doc.beginInteraction();
    for (auto _ : state) {
        doc.undoInteraction();
        const ArtboardPoint cursor = down.offset(2.0 * static_cast<double>(i & 127), static_cast<double>(i & 63));
        ++i;
        HitData gate(nullptr, down, AllButGuidesHitRequest, 2.0);
        HitData here(nullptr, cursor, AllButGuidesHitRequest, 2.0);
        benchmark::DoNotOptimize(gate);
        benchmark::DoNotOptimize(here);
        for (int k = 0; k < 3; ++k) {
            Art piece(PathArtType, AboveAllPaintOrder);
            piece.path()->setSegPoints(0, host::cornerAnchors({down, cursor.offset(0, 10.0 * k)}));
        }
    }
    doc.endInteraction();
}
BENCHMARK(BM_DragEventHostShare)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
