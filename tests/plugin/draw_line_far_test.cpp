// The Line tool at the far reaches of the coordinates, as a user meets it: a document opened with
// a track across as much of the plane as a number reaches, and drags whose arithmetic would pass
// the largest number. The user's track always survives, no path holds a number that is not
// finite, and the document saves and opens again.
#include <limits>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/DocumentFile.h"

namespace draw_test {
namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

constexpr double kFar = 1.7e308;
constexpr double kBeyondFar = 1.79e308;  // still below the largest number

struct FarCase {
    const char* name;
    std::vector<ArtboardSegPoint> track;
    ArtboardPoint from, to;
    // The anchor points of every path after the drag, topmost first; empty: the document as it was.
    std::vector<std::vector<ArtboardPoint>> paths;
};

void PrintTo(const FarCase& c, std::ostream* os) { *os << c.name; }

std::vector<ArtboardSegPoint> straightAcross() { return host::cornerAnchors({{-kFar, 0}, {kFar, 0}}); }

// Its last segment arrives curved, from a handle far behind the end.
std::vector<ArtboardSegPoint> curvedAtTheLastEnd() {
    return {ArtboardSegPoint({-kFar, 0}, {-kFar, 0}, {-kFar, 0}, true),
            ArtboardSegPoint({kFar, 0}, {0, -1e307}, {kFar, 0}, false)};
}

std::vector<ArtboardPoint> pointsOf(const ArtObject* path) {
    std::vector<ArtboardPoint> out;
    for (const ArtboardSegPoint& s : path->segs()) out.push_back(s.p);
    return out;
}

class LineFarTest : public DrawTest, public testing::WithParamInterface<FarCase> {};

TEST_P(LineFarTest, TheTrackSurvivesAndTheDocumentSavesAndOpensAgain) {
    const FarCase& c = GetParam();
    ArtObject* track = doc->addPath(c.track);
    ASSERT_NE(track, nullptr);
    doc->setSelected(track, true);

    UserDrag("Line Tool").stroke(c.from, {c.to});

    std::vector<std::vector<ArtboardPoint>> paths;
    for (const ArtObject* p : doc->paths()) {
        paths.push_back(pointsOf(p));
        for (const ArtboardSegPoint& s : p->segs()) {
            for (const double v : {s.p.x, s.p.y, s.in.x, s.in.y, s.out.x, s.out.y}) EXPECT_TRUE(std::isfinite(v));
        }
    }
    if (c.paths.empty()) {
        // A line the host could not hold draws nothing: the track, its anchors and the selection
        // stay as they were.
        EXPECT_EQ(doc->paths(), std::vector<ArtObject*>{track});
        EXPECT_EQ(track->segs(), c.track);
        EXPECT_EQ(doc->selection(), std::vector<ArtObject*>{track});
        EXPECT_EQ(vxg.newPath, nullptr);
    } else {
        EXPECT_EQ(paths, c.paths);
    }
    EXPECT_TRUE(app().alerts().empty());

    std::string error;
    ASSERT_TRUE(host::saveDocumentFile(*doc, tmp / "far.json", error)) << error;
    const std::unique_ptr<host::Document> opened = host::readDocumentFile(tmp / "far.json", error);
    ASSERT_NE(opened, nullptr) << error;
    std::vector<std::vector<ArtboardPoint>> reopened;
    for (const ArtObject* p : opened->paths()) reopened.push_back(pointsOf(p));
    EXPECT_EQ(reopened, paths);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, LineFarTest,
    testing::Values(
        // Along the track from an end: the line would be longer than the largest number.
        FarCase{"FromTheLastEndBackAlongIt", straightAcross(), {kFar, 0}, {-1e308, 0}, {}},
        FarCase{"FromTheFirstEndAlongIt", straightAcross(), {-kFar, 0}, {1e308, 0}, {}},
        FarCase{"AcrossTheWholeRange", straightAcross(), {-1e308, 0}, {1e308, 0}, {}},
        // Outward from an end: the line joins on, and the track's far end stays as it was.
        FarCase{"FromTheLastEndOutward", straightAcross(), {kFar, 0}, {kBeyondFar, 0}, {{{kBeyondFar, 0}, {-kFar, 0}}}},
        FarCase{
            "FromTheFirstEndOutward", straightAcross(), {-kFar, 0}, {-kBeyondFar, 0}, {{{-kBeyondFar, 0}, {kFar, 0}}}},
        // The joint is not straight, so the two ends merge midway, where their sum is beyond the
        // largest number.
        FarCase{"FromACurvedLastEndOutward",
                curvedAtTheLastEnd(),
                {kFar, 0},
                {kBeyondFar, 0},
                {{{kBeyondFar, 0}, {kFar, 0}, {-kFar, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same drag on a document with nothing in it.
TEST_F(DrawTest, ALineAcrossTheWholeRangeOnEmptyCanvasDrawsNothing) {
    UserDrag driver("Line Tool");
    driver.mouseDown({-1e308, 0});
    driver.drag({1e308, 0});
    driver.mouseUp({1e308, 0});
    EXPECT_TRUE(doc->paths().empty());
    EXPECT_TRUE(doc->selection().empty());
    std::string text, error;
    EXPECT_TRUE(host::writeDocumentText(*doc, text, error)) << error;
}

}  // namespace
}  // namespace draw_test
