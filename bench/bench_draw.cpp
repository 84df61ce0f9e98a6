// One drag event of each track tool: the host's undo of the previous pass and the drawing call,
// in an empty document and in one of 10,000 paths. The drag begins at the last end of a track
// (in its middle for the stub), so the pieces are laid along it, stacked on it and styled from it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <random>

#include "BenchDocuments.h"
#include "StdoutToNull.h"
#include "hdi/core/HitData.h"
#include "host/Application.h"
#include "host/Document.h"
#include "vx/geo/Draw.h"
#include "vx/geo/HitInfo.h"
#include "vxGlobals.h"

using namespace hdi::core;

namespace {

// Undone art stays behind as tombstones until the document closes, so every run is bounded.
constexpr std::int64_t kDragEvents = 50000;

// n scattered two-anchor paths, then the track the drag begins on, on top.
host::Document& documentOf(std::int64_t n) {
    host::Document& doc = bench::scatteredDocument(n);
    doc.addPath(host::cornerAnchors({{-200, -200}, {-100, -200}}));
    return doc;
}

// Mouse-down at start and a first drag event towards to, as the drag road makes them; the
// following drag events are then the timed ones.
void beginDrag(host::Document& doc, void (*draw)(), const ArtboardPoint& start, const ArtboardPoint& to) {
    vxg = vxGlobals();
    doc.beginInteraction();
    vxg.startHitData = HitData(nullptr, start, SegPointOrSegmentHitRequest, 6.0);
    vxg.dragEndPoint = vxg.cursorPoint = vxg.hitPoint = vxg.dragStartPoint = vxg.startHitData.point();
    vx::geo::getHitInfo();
    vxg.mouseDownPass = true;
    draw();
    vxg.mouseDownPass = false;
    vxg.dragging = true;
    vxg.cursorPoint = vxg.dragEndPoint = to;
    vxg.dragAngle = vxg.dragStartPoint ^ to;
    vxg.sliceCount = 3;
    draw();
}

void dragEvents(benchmark::State& state, void (*draw)(), const ArtboardPoint& start) {
    host::Document& doc = documentOf(state.range(0));
    beginDrag(doc, draw, start, start.offset(60, 5));
    for (auto _ : state) {
        doc.undoInteraction();
        draw();
    }
    if (doc.pathCount() < 2) state.SkipWithError("the drawing made nothing");
    doc.endInteraction();
    vxg = vxGlobals();
}

const ArtboardPoint kTrackEnd{-100, -200};
const ArtboardPoint kTrackMiddle{-150, -200};

void BM_TurnoutDrag(benchmark::State& state) { dragEvents(state, &vx::geo::drawTurnout, kTrackEnd); }
void BM_CrossoverDrag(benchmark::State& state) { dragEvents(state, &vx::geo::drawCrossover, kTrackEnd); }
void BM_CurveDrag(benchmark::State& state) {
    bench::StdoutToNull quiet;
    dragEvents(state, &vx::geo::drawCurve, kTrackEnd);
}
void BM_LineDrag(benchmark::State& state) { dragEvents(state, &vx::geo::drawStraightLine, kTrackEnd); }
void BM_StubDrag(benchmark::State& state) { dragEvents(state, &vx::geo::drawStub, kTrackMiddle); }

#define DRAG_BENCHMARK(name) \
    BENCHMARK(name)->Arg(0)->Arg(10000)->Iterations(kDragEvents)->Repetitions(5)->ReportAggregatesOnly(true)

DRAG_BENCHMARK(BM_TurnoutDrag);
DRAG_BENCHMARK(BM_CrossoverDrag);
DRAG_BENCHMARK(BM_CurveDrag);
DRAG_BENCHMARK(BM_LineDrag);
DRAG_BENCHMARK(BM_StubDrag);

}  // namespace
