// Cost of joining a short track piece onto a long path, through both joiners, for path lengths
// up to the largest join allowed (31,998 anchors + a 3-anchor piece = 32,000). Every iteration
// rebuilds its paths with the timer paused, so only the join itself is measured. Each join runs
// twice: alone, and inside a tool interaction as the tools make it (the long path made before the
// interaction, the piece during it), where the host records what its undo needs. Beside them, one
// plain copy of the long path's anchors, the yardstick the joins are read against.
//
// A join onto a long path allocates the path's grown storage; the Line tool's join, which grows
// the piece, also the copy of the long path's anchors that the framework hands out. Whether their
// pages are already the process's or must first come from the kernel decides a large part of the
// time, and with the allocator's defaults that depends on when it last gave memory back. So the allocator here keeps
// freed memory, and each benchmark runs twice: "warm" (pages reused, as in a long-running host)
// and "cold" (all free memory handed back to the kernel before each join, the worst case).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "hdi/core/ArtboardSegPoint.h"
#include "host/Application.h"
#include "host/Document.h"
#include "vx/conc/ConcatPath.h"
#include "vx/geo/Join.h"

namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

constexpr int kPieceAnchors = 3;

// Large blocks come from the heap (32 MB is glibc's ceiling for this threshold) and freed heap
// memory is not handed back (1 GB is more than any of these runs frees at once).
const bool allocatorKeepsFreedMemory = [] {
    return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024) == 1;
}();

// With the timer paused: for a cold run, give every free page back to the kernel.
void prepareMemory(bool cold) {
    if (cold) malloc_trim(0);
}

// Corner anchors k = first .. first + n - 1 of the zigzag (2k, k mod 2): a piece that continues
// the path from its last end meets it within the joiners' end distance and turn limits, and no
// joint is collinear, so every join keeps all anchors.
std::vector<ArtboardSegPoint> zigzag(int n, int first = 0) {
    std::vector<ArtboardPoint> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int k = first; k < first + n; ++k) points.emplace_back(2.0 * k, k % 2 != 0 ? 1.0 : 0.0);
    return host::cornerAnchors(points);
}

// The paths of one benchmark and the document they live in. Every iteration leaves a long path in
// the document (the joined one, or the one the undo brought back), so a benchmark takes a new
// document every few iterations (with the timer paused) to keep memory flat. Few: with tens of
// megabytes of such leftovers, the buffers a join is given lie beyond what the caches still hold,
// and the figure measures the leftovers more than the join.
class Bench {
public:
    explicit Bench(int pathAnchors)
        : pathAnchors_(pathAnchors), longPath_(zigzag(pathAnchors)), piece_(zigzag(kPieceAnchors, pathAnchors - 1)) {
        newDocument();
    }
    ~Bench() { host::Application::instance().reset(); }

    host::Document& document() { return *doc_; }
    // The document, replaced by a new one after every `uses` calls.
    host::Document& documentRenewedEvery(int uses) {
        if (++uses_ > uses) newDocument();
        return *doc_;
    }
    ArtObject* addLongPath() { return doc_->addPath(longPath_); }
    ArtObject* addPiece() { return doc_->addPath(piece_); }
    // The long path's anchors in a buffer of their own size, as a path read from a file holds them.
    void restoreLongPath(ArtObject* path) { doc_->setAnchors(path, longPath_); }
    const std::vector<ArtboardSegPoint>& longPathAnchors() const { return longPath_; }
    // Anchors of the joined path: the piece's first anchor merges into the path's last.
    std::size_t joinedAnchors() const { return static_cast<std::size_t>(pathAnchors_ + kPieceAnchors - 1); }

private:
    void newDocument() {
        host::Application& app = host::Application::instance();
        app.reset();
        doc_ = &app.newDocument("Bench");
        uses_ = 1;
    }

    int pathAnchors_;
    std::vector<ArtboardSegPoint> longPath_;
    std::vector<ArtboardSegPoint> piece_;
    host::Document* doc_ = nullptr;
    int uses_ = 0;
};

void finish(benchmark::State& state, bool joined) {
    if (!allocatorKeepsFreedMemory) state.SkipWithError("the allocator settings were refused");
    if (!joined) state.SkipWithError("the paths were not joined");
    state.SetComplexityN(state.range(0));
}

// How a join is run: alone, or inside a tool interaction.
struct Mode {
    bool cold;
    bool interaction;
};

// The yardstick: one plain copy of the long path's anchors into a buffer of its own.
void BM_CopyAnchors(benchmark::State& state, bool cold) {
    const std::vector<ArtboardSegPoint> source = zigzag(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        prepareMemory(cold);
        state.ResumeTiming();
        std::vector<ArtboardSegPoint> copy(source);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        { const std::vector<ArtboardSegPoint> gone = std::move(copy); }
        state.ResumeTiming();
    }
    finish(state, true);
}

// The drawing tools' join: vx::geo::appendPath merging the piece's first anchor into the path's
// last. The long path is kept and its anchors restored each iteration; only pieces are removed.
// In an interaction the piece is made inside it, and the interaction is undone and closed after
// the join.
void BM_GeoAppendPath(benchmark::State& state, Mode mode) {
    Bench bench(static_cast<int>(state.range(0)));
    host::Document& doc = bench.document();
    ArtObject* const target = bench.addLongPath();
    bool allJoined = true;
    for (auto _ : state) {
        state.PauseTiming();
        bench.restoreLongPath(target);
        if (mode.interaction) doc.beginInteraction();
        ArtObject* piece = bench.addPiece();
        prepareMemory(mode.cold);
        state.ResumeTiming();
        vx::geo::appendPath(target, piece, true, false);
        state.PauseTiming();
        allJoined = allJoined && target->segs().size() == bench.joinedAnchors();
        if (mode.interaction) {
            doc.undoInteraction();
            doc.endInteraction();
        }
        state.ResumeTiming();
    }
    finish(state, allJoined);
}

// vx::conc::concat_path with the long path first: route 2, the piece appended after it.
void BM_ConcConcatPathLongFirst(benchmark::State& state, Mode mode) {
    Bench bench(static_cast<int>(state.range(0)));
    host::Document& doc = bench.document();
    ArtObject* const target = bench.addLongPath();
    bool allJoined = true;
    for (auto _ : state) {
        state.PauseTiming();
        bench.restoreLongPath(target);
        if (mode.interaction) doc.beginInteraction();
        ArtObject* a = target;
        ArtObject* b = bench.addPiece();
        prepareMemory(mode.cold);
        state.ResumeTiming();
        benchmark::DoNotOptimize(vx::conc::concat_path(a, b, 0.5, 90.0, 1.0));
        state.PauseTiming();
        allJoined = allJoined && target->segs().size() == bench.joinedAnchors();
        if (mode.interaction) {
            doc.undoInteraction();
            doc.endInteraction();
        }
        state.ResumeTiming();
    }
    finish(state, allJoined);
}

// vx::conc::concat_path as the Line tool calls it: the new piece first and the long path second.
// The piece meets the path's last end (route 3), so both are reversed, then the piece takes in
// every anchor of the path and the path is removed. In an interaction the long path is made
// before it and the piece inside it, and the undo brings the long path back as it was.
void BM_ConcConcatPathPieceFirst(benchmark::State& state, Mode mode) {
    Bench bench(static_cast<int>(state.range(0)));
    bool allJoined = true;
    for (auto _ : state) {
        state.PauseTiming();
        host::Document& doc = bench.documentRenewedEvery(4);
        ArtObject* b = bench.addLongPath();
        if (mode.interaction) doc.beginInteraction();
        ArtObject* a = bench.addPiece();
        ArtObject* const joined = a;
        prepareMemory(mode.cold);
        state.ResumeTiming();
        benchmark::DoNotOptimize(vx::conc::concat_path(a, b, 0.5, 90.0, 1.0));
        state.PauseTiming();
        allJoined = allJoined && joined->segs().size() == bench.joinedAnchors();
        if (mode.interaction) {
            doc.undoInteraction();
            doc.endInteraction();
        }
        state.ResumeTiming();
    }
    finish(state, allJoined);
}

// What a pause and a resume of the timer cost by themselves, to read the figures above against.
void BM_PauseResumeOnly(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(4000)->Arg(16000)->Arg(31998)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}

}  // namespace

constexpr Mode kWarm{false, false}, kCold{true, false}, kWarmInteraction{false, true}, kColdInteraction{true, true};

BENCHMARK_CAPTURE(BM_CopyAnchors, warm, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_CopyAnchors, cold, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_GeoAppendPath, warm, kWarm)->Apply(sizes);
BENCHMARK_CAPTURE(BM_GeoAppendPath, cold, kCold)->Apply(sizes);
BENCHMARK_CAPTURE(BM_GeoAppendPath, warm_interaction, kWarmInteraction)->Apply(sizes);
BENCHMARK_CAPTURE(BM_GeoAppendPath, cold_interaction, kColdInteraction)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ConcConcatPathLongFirst, warm, kWarm)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ConcConcatPathLongFirst, cold, kCold)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ConcConcatPathLongFirst, warm_interaction, kWarmInteraction)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ConcConcatPathLongFirst, cold_interaction, kColdInteraction)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ConcConcatPathPieceFirst, warm, kWarm)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ConcConcatPathPieceFirst, cold, kCold)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ConcConcatPathPieceFirst, warm_interaction, kWarmInteraction)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ConcConcatPathPieceFirst, cold_interaction, kColdInteraction)->Apply(sizes);
BENCHMARK(BM_PauseResumeOnly)->Unit(benchmark::kMicrosecond);
