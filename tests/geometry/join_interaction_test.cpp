// Both path joiners inside a tool interaction, as the tools call them on mouse-up: the reference
// path made before the interaction, the piece during it. The join gives what it gives outside an
// interaction, and the host's undo takes the document back exactly, hit tests included.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "JoinFixture.h"
#include "hdi/core/HitData.h"
#include "vx/conc/ConcatPath.h"
#include "vx/geo/Join.h"

namespace join_support {
namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

// The reference path: a zigzag of n corner anchors from (0, 0) to (2n - 2, (n - 1) mod 2), but for
// one smooth anchor with handles of its own, which a reversal swaps.
std::vector<ArtboardSegPoint> reference(int n) {
    std::vector<ArtboardPoint> points;
    for (int k = 0; k < n; ++k) points.emplace_back(2.0 * k, k % 2);
    std::vector<ArtboardSegPoint> anchors = host::cornerAnchors(points);
    ArtboardSegPoint& smooth = anchors[static_cast<std::size_t>(n / 2)];
    smooth.in = smooth.p.offset(-0.5, 0.25);
    smooth.out = smooth.p.offset(0.5, 0.5);
    smooth.corner = false;
    return anchors;
}

struct InteractionCase {
    const char* name;
    int referenceAnchors;
    std::vector<ArtboardPoint> piece;
    // The join, given the reference path and the piece.
    std::function<void(ArtObject* reference, ArtObject* piece)> join;
};

std::ostream& operator<<(std::ostream& out, const InteractionCase& c) { return out << c.name; }

void geoAppend(ArtObject* r, ArtObject* p) { vx::geo::appendPath(r, p, true, false); }
void geoAppendUnmerged(ArtObject* r, ArtObject* p) { vx::geo::appendPath(r, p, false, false); }
void geoRoute1(ArtObject* r, ArtObject* p) { vx::geo::concat_path(r, p, 1, true, false); }
void geoRoute4(ArtObject* r, ArtObject* p) { vx::geo::concat_path(r, p, 4, true, true); }
// The Line tool's call: the new piece first, the reference path second.
void lineTool(ArtObject* r, ArtObject* p) { vx::conc::concat_path(p, r, kDistance, kVariance, kAlign); }

class JoinInInteractionTest : public JoinTest, public testing::WithParamInterface<InteractionCase> {
protected:
    // Every live path of the document in paint order: its handle and anchors.
    static std::vector<std::pair<ArtObject*, std::vector<ArtboardSegPoint>>> view(const host::Document& d) {
        std::vector<std::pair<ArtObject*, std::vector<ArtboardSegPoint>>> out;
        for (ArtObject* p : d.paths()) out.emplace_back(p, p->segs());
        return out;
    }
    // The anchors alone, for comparing documents.
    static std::vector<std::vector<ArtboardSegPoint>> shapes(const host::Document& d) {
        std::vector<std::vector<ArtboardSegPoint>> out;
        for (ArtObject* p : d.paths()) out.push_back(p->segs());
        return out;
    }
    // What the hit tests by the index and by the walk see at the piece's anchors and at the
    // anchors of the reference path near its ends and its smooth anchor, and beside them.
    std::vector<std::string> hits(const host::Document& d) const {
        std::vector<ArtboardPoint> probes = GetParam().piece;
        const auto anchors = reference(GetParam().referenceAnchors);
        for (std::size_t k = 0; k < anchors.size(); ++k) {
            if (k >= 8 && k + 8 < anchors.size() && k != anchors.size() / 2) continue;
            probes.push_back(anchors[k].p);
            probes.push_back(anchors[k].p.offset(1.0, 0.6));
        }
        std::vector<std::string> out;
        for (const ArtboardPoint& p : probes) {
            for (const host::HitResult& r : {d.hitTest(p, hdi::core::SegPointOrSegmentHitRequest, 0.5),
                                             d.walkHitTest(p, hdi::core::SegPointOrSegmentHitRequest, 0.5)}) {
                std::ostringstream s;
                s << r.type << " " << r.art << " (" << r.point.x << ", " << r.point.y << ") " << r.segIndex;
                out.push_back(s.str());
            }
        }
        return out;
    }
    static std::vector<ArtboardSegPoint> pieceAnchors() { return host::cornerAnchors(GetParam().piece); }
};

TEST_P(JoinInInteractionTest, JoinsAsOutsideOneAndTheUndoTakesTheDocumentBackExactly) {
    const InteractionCase& c = GetParam();
    // The same join outside any interaction, in a document of its own.
    host::Document& plain = app().newDocument("Plain");
    ArtObject* const plainRef = plain.addPath(reference(c.referenceAnchors));
    c.join(plainRef, plain.addPath(pieceAnchors()));
    const auto joined = shapes(plain);
    const auto alertsOfOneJoin = alertLog().size();

    ArtObject* ref = doc->addPath(reference(c.referenceAnchors));
    const auto before = view(*doc);
    const auto hitsBefore = hits(*doc);
    doc->beginInteraction();
    for (int round = 1; round <= 2; ++round) {
        c.join(ref, doc->addPath(pieceAnchors()));
        EXPECT_EQ(shapes(*doc), joined) << "round " << round;
        doc->undoInteraction();
        EXPECT_EQ(view(*doc), before) << "round " << round;
        EXPECT_EQ(hits(*doc), hitsBefore) << "round " << round;
    }
    doc->endInteraction();
    EXPECT_EQ(alertLog().size(), 3 * alertsOfOneJoin);
}

// The zigzag of 40 anchors runs from (0, 0) to (78, 1), each end's segment of direction (2, 1).
INSTANTIATE_TEST_SUITE_P(
    Joiners, JoinInInteractionTest,
    testing::Values(
        InteractionCase{"GeoAppendMerged", 40, {{78, 1}, {80, 3}, {84, 3}}, geoAppend},
        InteractionCase{"GeoAppendUnmerged", 40, {{78, 1}, {80, 3}, {84, 3}}, geoAppendUnmerged},
        InteractionCase{"GeoRouteOneReversesTheReference", 40, {{0, 0}, {-4, 1}}, geoRoute1},
        InteractionCase{"GeoRouteFourReversesThePiece", 40, {{90, 5}, {78, 1}}, geoRoute4},
        InteractionCase{"GeoRefusedForTheLimitTurnsTheReferenceBack", 31999, {{0, 0}, {-4, 1}, {-8, 1}}, geoRoute1},
        InteractionCase{"LineToolAtTheFirstEndOutward", 40, {{0, 0}, {-10, -5}}, lineTool},
        InteractionCase{"LineToolIntoTheFirstEnd", 40, {{-10, -5}, {0, 0}}, lineTool},
        InteractionCase{"LineToolAtTheLastEndOnward", 40, {{78, 1}, {88, 6}}, lineTool},
        InteractionCase{"LineToolIntoTheLastEnd", 40, {{88, 6}, {78, 1}}, lineTool},
        InteractionCase{"LineToolCollinearAtTheLastEnd", 40, {{78, 1}, {80, 2}}, lineTool},
        // 1 + 32000 anchors: the zigzag of 32000 ends at (63998, 1).
        InteractionCase{"LineToolRefusedForTheLimitKeepsTheRoutesReversal", 32000, {{63998, 1}, {64008, 1}}, lineTool}),
    [](const testing::TestParamInfo<InteractionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace join_support
