// A path never holds a number that is not finite: every change that would store one (anchors,
// handles, transforms, quick drawing, style numbers) is refused whole, with the art as it was and
// the refusal seen by the caller, so the document can always be saved and opened again.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "hdi/core/Art.h"
#include "hdi/core/Draw.h"
#include "host/DocumentFile.h"

namespace {

using namespace hdi::core;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
// As far as a document from a file may reach; twice it is beyond the largest number.
constexpr double kFar = 1.7e308;

// What the document holds of its paths: anchors, closing and style, topmost first.
struct PathState {
    std::vector<ArtboardSegPoint> anchors;
    bool closed;
    PathStyle style;
    bool operator==(const PathState&) const = default;
};

std::vector<PathState> stateOf(const host::Document& doc) {
    std::vector<PathState> out;
    for (const ArtObject* p : doc.paths()) out.push_back({p->segs(), p->closed(), p->style()});
    return out;
}

// Saved and opened again, the document holds the same paths.
::testing::AssertionResult reopensTheSame(const host::Document& doc) {
    std::string text, error;
    if (!host::writeDocumentText(doc, text, error)) return ::testing::AssertionFailure() << "not saved: " << error;
    const std::unique_ptr<host::Document> back = host::readDocumentText(text, error);
    if (!back) return ::testing::AssertionFailure() << "not opened: " << error;
    if (stateOf(*back) != stateOf(doc)) return ::testing::AssertionFailure() << "opened other paths";
    return ::testing::AssertionSuccess();
}

// A group holding a curved track near the origin and, below it, a path across as much of the
// plane as a number reaches: a transform that carries the track anywhere near sends the far path
// beyond, after the track in the order the group is walked.
class FiniteNumbers : public testing_support::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        scene.group = doc->addGroup();
        scene.far = doc->addPath(host::cornerAnchors({{-kFar, -kFar}, {kFar, kFar}}), false, scene.group);
        scene.track = doc->addPath(
            {ArtboardSegPoint({0, 0}, {0, 0}, {4, 0}, false), ArtboardSegPoint({10, 0}, {6, 0}, {14, 2}, false),
             ArtboardSegPoint({20, 5}, {20, 5}, {20, 5}, true)},
            false, scene.group);
        PathStyle style = scene.track->style();
        style.stroke.dash.values = {4, 2};
        style.stroke.color = ArtColor::rgb(0.2, 0.4, 0.8);
        doc->setStyle(scene.track, style);
    }

    // Makes the change alone, then inside a tool interaction (where a refused change leaves
    // nothing to undo); the change gives what it answered. Every path must stay as it was.
    void expectRefused(const std::function<bool()>& change) {
        const std::vector<PathState> before = stateOf(*doc);
        for (const bool interaction : {false, true}) {
            if (interaction) doc->beginInteraction();
            EXPECT_FALSE(change()) << "interaction " << interaction;
            EXPECT_EQ(stateOf(*doc), before) << "interaction " << interaction;
            if (interaction) {
                EXPECT_EQ(doc->journalSize(), 0u);
                doc->endInteraction();
            }
        }
        EXPECT_TRUE(host::isLiveArt(scene.track) && host::isLiveArt(scene.far));
        EXPECT_TRUE(reopensTheSame(*doc));
    }

    struct Scene {
        ArtObject* group = nullptr;
        ArtObject* far = nullptr;
        ArtObject* track = nullptr;
    } scene;
};

ArtboardSegPoint cornerAt(double x, double y) { return {{x, y}, {x, y}, {x, y}, true}; }

struct AnchorCase {
    const char* name;
    // Gives what the change answered: false for one that answers nothing, whose refusal shows
    // only in the art it leaves as it was.
    bool (*change)(host::Document& doc, ArtObject* group, ArtObject* far, ArtObject* track);
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class AnchorRefusal : public FiniteNumbers, public testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorRefusal, LeavesEveryPathAsItWasAndTheDocumentSavable) {
    expectRefused([&] { return GetParam().change(*doc, scene.group, scene.far, scene.track); });
}

INSTANTIATE_TEST_SUITE_P(
    FiniteNumbers, AnchorRefusal,
    testing::Values(AnchorCase{"AddPath",
                               [](host::Document& d, ArtObject*, ArtObject*, ArtObject*) {
                                   return d.addPath(host::cornerAnchors({{0, 0}, {kNaN, 1}})) != nullptr;
                               }},
                    AnchorCase{"SetAnchors",
                               [](host::Document& d, ArtObject*, ArtObject*, ArtObject* track) {
                                   return d.setAnchors(track, host::cornerAnchors({{0, 0}, {kInf, 0}}));
                               }},
                    AnchorCase{"EditAnchors",
                               [](host::Document& d, ArtObject*, ArtObject*, ArtObject* track) {
                                   return d.editAnchors(track,
                                                        [](std::vector<ArtboardSegPoint>& a) { a[1].out.y = -kInf; });
                               }},
                    AnchorCase{
                        "AppendWithAHandleNotANumber",
                        [](host::Document& d, ArtObject*, ArtObject*, ArtObject* track) {
                            return d.writeAnchors(track, 3, {ArtboardSegPoint({30, 5}, {kNaN, 5}, {30, 5}, false)});
                        }},
                    AnchorCase{"OverwriteInTheMiddle",
                               [](host::Document& d, ArtObject*, ArtObject*, ArtObject* track) {
                                   return d.writeAnchors(track, 1, {cornerAt(12, 0), cornerAt(kInf, kInf)});
                               }},
                    AnchorCase{"PathArtSetSegPoints",
                               [](host::Document&, ArtObject*, ArtObject*, ArtObject* track) {
                                   return Art(track).path()->setSegPoints(2, {cornerAt(20, 5), cornerAt(-kInf, 5)});
                               }},
                    AnchorCase{"TransformOfAPath",
                               [](host::Document& d, ArtObject*, ArtObject* far, ArtObject*) {
                                   return d.transform(
                                       far, [](const ArtboardPoint& p) { return p * 2.0; }, false);
                               }},
                    AnchorCase{"TransformOfAGroupIsNotMadeInPart",
                               [](host::Document& d, ArtObject* group, ArtObject*, ArtObject*) {
                                   return d.transform(
                                       group, [](const ArtboardPoint& p) { return p.offset(kFar, 0); }, true);
                               }},
                    AnchorCase{"RotateAGroup",
                               [](host::Document&, ArtObject* group, ArtObject*, ArtObject*) {
                                   Art(group).rotate(Angle(45.0, Angle::DegreesUnits), {0, 0}, true);
                                   return false;
                               }},
                    AnchorCase{"MoveAGroup",
                               [](host::Document&, ArtObject* group, ArtObject*, ArtObject*) {
                                   Art(group).move({kFar, 0}, {0, 0}, true);
                                   return false;
                               }},
                    AnchorCase{"ScaleAPath",
                               [](host::Document&, ArtObject*, ArtObject* far, ArtObject*) {
                                   Art(far).scale(-2, 1, {0, 0}, false);
                                   return false;
                               }},
                    AnchorCase{"QuickDrawing",
                               [](host::Document&, ArtObject*, ArtObject*, ArtObject*) {
                                   return draw::line({0, 0}, {kMax, kNaN})->aiArtHandle() != nullptr;
                               }},
                    AnchorCase{"QuickDrawingInAStyleNotFinite",
                               [](host::Document& d, ArtObject*, ArtObject*, ArtObject*) {
                                   const PathStyle current = d.currentStyle;
                                   d.currentStyle.stroke.width = kInf;
                                   const bool made = draw::line({0, 0}, {10, 10})->aiArtHandle() != nullptr;
                                   d.currentStyle = current;
                                   return made;
                               }}),
    [](const testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

struct StyleCase {
    const char* name;
    void (*spoil)(PathStyle& style);
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class StyleRefusal : public FiniteNumbers, public testing::WithParamInterface<StyleCase> {};

// Through the document, which answers, and through the path view, whose style stays as it was.
TEST_P(StyleRefusal, KeepsTheStyleThePathHad) {
    PathStyle style = scene.track->style();
    GetParam().spoil(style);
    expectRefused([&] { return doc->setStyle(scene.track, style); });
    expectRefused([&] {
        Art(scene.track).path()->setStyle(style);
        return false;
    });
}

INSTANTIATE_TEST_SUITE_P(FiniteNumbers, StyleRefusal,
                         testing::Values(StyleCase{"StrokeWidth", [](PathStyle& s) { s.stroke.width = kInf; }},
                                         StyleCase{"DashLength", [](PathStyle& s) { s.stroke.dash.values[1] = kNaN; }},
                                         StyleCase{"DashOffset", [](PathStyle& s) { s.stroke.dash.offset = -kInf; }},
                                         StyleCase{"MiterLimit", [](PathStyle& s) { s.stroke.miterLimit = kNaN; }},
                                         StyleCase{"StrokeGray", [](PathStyle& s) { s.stroke.color = ArtColor(kInf); }},
                                         StyleCase{"StrokeRgb",
                                                   [](PathStyle& s) { s.stroke.color = ArtColor::rgb(kInf, 0, 0); }},
                                         StyleCase{"FillColour",
                                                   [](PathStyle& s) {
                                                       s.fillVisible = true;
                                                       s.fill.color = ArtColor::rgb(0, kNaN, 1);
                                                   }},
                                         StyleCase{"Resolution", [](PathStyle& s) { s.resolution = kInf; }}),
                         [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

// Numbers as large as a number reaches are finite, and kept; a transform that stays within them
// is made whole, contents and all.
TEST_F(FiniteNumbers, TheLargestNumbersAreKeptAndAWholeTransformIsMade) {
    const std::vector<ArtboardSegPoint> widest = {ArtboardSegPoint({-kMax, kMax}, {kMax, -kMax}, {-kMax, -kMax}, false),
                                                  cornerAt(kMax, 0)};
    ArtObject* wide = doc->addPath(widest);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->segs(), widest);
    ASSERT_TRUE(Art(scene.track).path()->setSegPoints(3, {cornerAt(kMax, 5)}));
    EXPECT_EQ(scene.track->segs().back(), cornerAt(kMax, 5));

    EXPECT_TRUE(doc->transform(
        scene.group, [](const ArtboardPoint& p) { return ArtboardPoint(p.x / 2, -p.y); }, true));
    EXPECT_EQ(scene.track->segs()[1], ArtboardSegPoint({5, 0}, {3, 0}, {7, -2}, false));
    EXPECT_EQ(scene.far->segs(), host::cornerAnchors({{-kFar / 2, kFar}, {kFar / 2, -kFar}}));
    EXPECT_TRUE(reopensTheSame(*doc));
}

}  // namespace
