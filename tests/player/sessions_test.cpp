// The stored sessions of tests/player/sessions, each replayed by the player in a fresh run of
// the host: what it prints must be exactly NAME.out (the output folder written OUT), and where a
// NAME.prefs is stored, the preference file it leaves must be exactly that. The sessions of the
// five tools are checked besides against the drawings' own numbers, read from their documents.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostFixture.h"
#include "PlayerFixture.h"
#include "host/Document.h"
#include "host/DocumentFile.h"

namespace player_test {
namespace {

using hdi::core::ArtboardPoint;

class StoredSession : public PlayerTest, public testing::WithParamInterface<const char*> {};

TEST_P(StoredSession, PrintsWhatItShould) {
    const std::string name = GetParam();
    const Played p = playSessions({storedSession(name)});
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out, expectedOutput(name));
    const auto prefs = std::filesystem::path(RW_SOURCE_DIR) / "tests" / "player" / "sessions" / (name + ".prefs");
    if (std::filesystem::exists(prefs)) {
        EXPECT_EQ(testing_support::readFile(prefsFile()), testing_support::readFile(prefs));
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, StoredSession,
                         testing::Values("turnout", "crossover", "curve", "line", "stub", "drag", "keys", "layers",
                                         "panel", "about", "update", "host"),
                         [](const auto& info) { return std::string(info.param); });

// The anchors of the document's paths, topmost first, as the session left them.
class ToolSession : public PlayerTest {
protected:
    std::unique_ptr<host::Document> planOf(const std::string& name) {
        const Played p = playSessions({storedSession(name)});
        EXPECT_EQ(p.status, 0) << p.err;
        std::string error;
        auto doc = host::readDocumentFile(outDir() / (name + ".json"), error);
        EXPECT_TRUE(doc) << error;
        return doc;
    }
    static const std::vector<hdi::core::ArtboardSegPoint>& anchors(const host::Document& doc, std::size_t i) {
        return doc.paths().at(i)->segs();
    }
};

void expectAnchor(const hdi::core::ArtboardSegPoint& s, const ArtboardPoint& p, const ArtboardPoint& in,
                  const ArtboardPoint& out) {
    EXPECT_POINT_NEAR(s.p, p);
    EXPECT_POINT_NEAR(s.in, in);
    EXPECT_POINT_NEAR(s.out, out);
}

TEST_F(ToolSession, CrossoverWithTheDefaults) {
    const auto doc = planOf("crossover");
    ASSERT_TRUE(doc);
    // The last of the five paths is the first piece, laid along +x from (100, 100).
    const auto& a = anchors(*doc, 4);
    ASSERT_EQ(a.size(), 3u);
    expectAnchor(a[0], {100, 100}, {100, 100}, {104.9645, 100});
    expectAnchor(a[1], {117.1491, 101.4989}, {111.7973, 100.6023}, {122.5010, 102.3955});
    expectAnchor(a[2], {134.2983, 102.9978}, {129.3338, 102.9978}, {134.2983, 102.9978});
    // Flipped, up the screen, number 8.
    EXPECT_POINT_NEAR(anchors(*doc, 3).back().p, ArtboardPoint(134.2983, 197.0022));
    EXPECT_POINT_NEAR(anchors(*doc, 2).back().p, ArtboardPoint(302.9978, 265.7017));
    EXPECT_POINT_NEAR(anchors(*doc, 1).back().p, ArtboardPoint(100 + 34.2983 * 8 / 6, 402.9978));
    // Joined onto the track it began at: a two-anchor line and the piece, one anchor shared.
    ASSERT_EQ(anchors(*doc, 0).size(), 4u);
    EXPECT_POINT_NEAR(anchors(*doc, 0).back().p, ArtboardPoint(34.2983, 502.9978));
}

TEST_F(ToolSession, CurveAtRadiusTwentyFour) {
    const auto doc = planOf("curve");
    ASSERT_TRUE(doc);
    const auto& quarter = anchors(*doc, 3);
    ASSERT_EQ(quarter.size(), 2u);
    expectAnchor(quarter[0], {0, 0}, {0, 0}, {19.8823, 0});
    expectAnchor(quarter[1], {36, -36}, {36, -16.1177}, {36, -55.8823});
    const auto& two = anchors(*doc, 2);
    ASSERT_EQ(two.size(), 3u);
    expectAnchor(two[0], {0, 200}, {0, 200}, {9.9411, 200});
    expectAnchor(two[1], {25.4558, 200 - 10.5442}, {18.4264, 200 - 3.5147}, {32.4853, 200 - 17.5736});
    expectAnchor(two[2], {36, 200 - 36}, {36, 200 - 26.0589}, {36, 200 - 45.9411});
    const auto& eased = anchors(*doc, 1);
    ASSERT_EQ(eased.size(), 3u);
    expectAnchor(eased[0], {0, 400}, {0, 400}, {4.9706, 400});
    expectAnchor(eased[1], {13.9762, 400 - 1.84}, {9.175, 400 - 0.5535}, {33.181, 400 - 6.9859});
    expectAnchor(eased[2], {39.4321, 400 - 45.9308}, {44.578, 400 - 26.726}, {34.2862, 400 - 65.1356});
    // Option bends it the other way: every anchor and handle mirrored across the track.
    expectAnchor(anchors(*doc, 0)[1], {236, 436}, {236, 416.1177}, {236, 455.8823});
}

TEST_F(ToolSession, TurnoutNumberSix) {
    const auto doc = planOf("turnout");
    ASSERT_TRUE(doc);
    // From (0, 0) along +x: the route uppermost, the straight leg below it.
    const auto& route = anchors(*doc, 2);
    ASSERT_EQ(route.size(), 2u);
    expectAnchor(route[0], {0, 0}, {0, 0}, {5.7926, 0});
    expectAnchor(route[1], {17.9773, 1.4989}, {12.6254, 0.6023}, {17.9773, 1.4989});
    const auto& straight = anchors(*doc, 3);
    ASSERT_EQ(straight.size(), 2u);
    EXPECT_POINT_NEAR(straight[1].p, ArtboardPoint(18.0770, 0));
    // Begun at the track's last end: the straight leg joined on, the route beside it.
    const auto& track = anchors(*doc, 1);
    ASSERT_EQ(track.size(), 3u);
    EXPECT_POINT_NEAR(track[2].p, ArtboardPoint(18.0770, 200));
    EXPECT_POINT_NEAR(anchors(*doc, 0)[1].p, ArtboardPoint(17.9773, 201.4989));
}

TEST_F(ToolSession, LineAndMeasurement) {
    const auto doc = planOf("line");
    ASSERT_TRUE(doc);
    // The measurement left nothing: the free line, the joined track, the user's diagonal and the
    // tangent line are all there is.
    ASSERT_EQ(doc->pathCount(), 4u);
    EXPECT_POINT_NEAR(anchors(*doc, 3)[1].p, ArtboardPoint(100, 28));
    ASSERT_EQ(anchors(*doc, 2).size(), 2u);  // the straight joint dropped
    EXPECT_POINT_NEAR(anchors(*doc, 2)[0].p, ArtboardPoint(150, 300));
    // 1440 points along the track through the hit point.
    const auto& tangent = anchors(*doc, 0);
    EXPECT_NEAR(tangent[0].p | tangent[1].p, 1440, 1e-4);
    EXPECT_POINT_NEAR((tangent[0].p + tangent[1].p) / 2, ArtboardPoint(100.4, 550.2));
}

TEST_F(ToolSession, StubAcrossADiagonal) {
    const auto doc = planOf("stub");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pathCount(), 2u);
    const auto& tick = anchors(*doc, 0);
    EXPECT_POINT_NEAR(tick[0].p, ArtboardPoint(50.6364, 49.3636));
    EXPECT_POINT_NEAR(tick[1].p, ArtboardPoint(49.3636, 50.6364));
    EXPECT_NEAR(tick[0].p | tick[1].p, 1.8, 1e-9);
    EXPECT_EQ(doc->paths()[0]->style().stroke.width, 0.5);
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

// The example sessions as ./run.sh demo replays them: all in one call, so each must set what it
// relies on whatever an earlier one left in the plug-in defaults.
TEST_F(ToolSession, TheExamplesDrawTheirPlans) {
    const auto examples = std::filesystem::path(RW_SOURCE_DIR) / "examples";
    const Played p = playSessions({examples / "easement-curves.session", examples / "oval-passing-siding.session",
                                   examples / "yard-ladder.session"});
    ASSERT_EQ(p.status, 0) << p.err;
    struct Plan {
        const char* name;
        std::vector<std::size_t> anchors;  // of each path, topmost first (a bumper above its track)
    };
    for (const Plan& plan : {Plan{"easement-curves", {5, 4}}, Plan{"oval-passing-siding", {6, 7}},
                             Plan{"yard-ladder", {2, 3, 2, 3, 2, 3, 2, 3, 2, 5, 2}}}) {
        std::string error;
        const auto doc = host::readDocumentFile(outDir() / (std::string(plan.name) + ".json"), error);
        ASSERT_TRUE(doc) << error;
        std::vector<std::size_t> anchors;
        for (const ArtObject* path : doc->paths()) anchors.push_back(path->segs().size());
        EXPECT_EQ(anchors, plan.anchors) << plan.name;
        EXPECT_TRUE(std::filesystem::exists(outDir() / (std::string(plan.name) + ".svg")));
    }
    // The oval closes: its last anchor comes back to its first within 0.15 points (a line on from
    // a path's end takes the path's direction a hair before the end).
    std::string error;
    const auto oval = host::readDocumentFile(outDir() / "oval-passing-siding.json", error);
    ASSERT_TRUE(oval);
    const auto& main = oval->paths()[1]->segs();
    EXPECT_LT(main.front().p | main.back().p, 0.15);
}

}  // namespace
}  // namespace player_test
