// The hit index against the plain walk over every path: random documents under random edits and
// undos, where after every step the indexed hit tests must answer exactly what the walk answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hdi/core/Bezier.h"
#include "host/Document.h"

using namespace hdi::core;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLowest = std::numeric_limits<double>::lowest();

// Equal, or both the same not-a-number.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || a == b; }
bool same(const ArtboardPoint& a, const ArtboardPoint& b) { return same(a.x, b.x) && same(a.y, b.y); }

std::string describe(const host::HitResult& r) {
    std::ostringstream s;
    s << "type " << r.type << " art " << r.art << " point (" << r.point.x << ", " << r.point.y << ") seg " << r.segIndex
      << " t " << r.t;
    return s.str();
}

// One random document and the edits made to it; every node it ever made stays in `nodes`, so
// edits also reach removed art (which the document refuses) and layers' top groups.
class Scenario {
public:
    explicit Scenario(unsigned seed) : rng_(seed), doc_("random") {
        for (int i = 0, n = pick(3); i < n; ++i) doc_.addLayer("Layer " + std::to_string(i + 2));
        for (const auto& layer : doc_.layers()) nodes_.push_back(layer->group);
        for (int i = 0, n = 20 + pick(40); i < n; ++i) makeArt();
    }

    host::Document& doc() { return doc_; }

    // One random edit, inside or outside an interaction, or a step of the interaction itself.
    void step() {
        switch (pick(28)) {
            case 0:
            case 1:
            case 2:
            case 3: makeArt(); break;
            case 4:
            case 24:
            case 25: doc_.dispose(anyNode()); break;
            case 26: {
                // Changed and removed with no hit test between, the removal to be undone.
                ArtObject* n = anyNode();
                doc_.setAnchors(n, anchors());
                if (!doc_.inInteraction()) doc_.beginInteraction();
                doc_.dispose(n);
                break;
            }
            case 5:
            case 6: doc_.reorder(anyNode(), anyOrder(), anyNode()); break;
            case 7:
            case 8: doc_.setAnchors(anyNode(), anchors()); break;
            case 9: editOneAnchor(); break;
            case 10: {
                const double dx = real(-50, 50), dy = real(-50, 50);
                doc_.transform(
                    anyNode(), [&](const ArtboardPoint& p) { return ArtboardPoint(p.x + dx, p.y + dy); }, pick(2) == 0);
                break;
            }
            case 11: {
                ArtObject* n = anyNode();
                doc_.setClosed(n, !(n->isPath() && n->closed()));
                break;
            }
            case 12: {
                ArtObject* n = anyNode();
                PathStyle style = n->style();
                style.fillVisible = pick(2) == 0;
                style.evenOdd = pick(2) == 0;
                doc_.setStyle(n, style);
                break;
            }
            case 13: doc_.setHidden(anyNode(), pick(3) == 0); break;
            case 14: doc_.setLocked(anyNode(), pick(2) == 0); break;
            case 15:
            case 16: doc_.setSelected(anyNode(), pick(3) != 0); break;
            case 17:
                if (pick(4) == 0) doc_.deselectAll();
                break;
            case 18: {
                auto& layer = *doc_.layers()[static_cast<std::size_t>(pick(static_cast<int>(doc_.layers().size())))];
                if (pick(3) == 0) layer.visible = !layer.visible;
                else if (pick(2) == 0) layer.locked = !layer.locked;
                else doc_.setCurrentLayer(&layer);
                break;
            }
            case 19:
                if (pick(8) == 0) nodes_.push_back(doc_.addLayer("Another")->group);
                break;
            case 20: crowd(); break;
            default: interaction(); break;
        }
    }

    // A point where hits are likely: on an anchor or handle, near a segment, or anywhere.
    ArtboardPoint probe() {
        ArtObject* n = anyNode();
        for (int tries = 0; tries < 3 && !(n->isPath() && host::isLiveArt(n)); ++tries) n = anyNode();
        const int how = pick(10);
        if (how < 5 && n->isPath() && !n->segs().empty()) {
            const auto& segs = n->segs();
            const auto i = static_cast<std::size_t>(pick(static_cast<int>(segs.size())));
            const auto& s = segs[i];
            switch (how) {
                case 0: return s.p;
                case 1: return pick(2) ? s.in : s.out;
                case 2:
                case 3: {
                    const auto& e = segs[(i + 1) % segs.size()];
                    const Bezier bez(s.p, s.out, e.in, e.p);
                    return bez.pointAt(real(0, 1)).offset(real(-4, 4), real(-4, 4));
                }
                default: return s.p.offset(real(-8, 8), real(-8, 8));
            }
        }
        if (how == 9 && pick(20) == 0) {
            const double odd[] = {kInf, -kInf, kNaN, 1e300};
            return {odd[pick(4)], real(0, 400)};
        }
        return {real(-30, 430), real(-30, 430)};
    }

    // Mostly the tolerances of the tools, now and then one that reaches over the whole document.
    double tolerance() {
        const double tolerances[] = {0.0, 0.25, 2.0, 6.0, 6.0, 15.0, 60.0, -1.0};
        const double wide[] = {400.0, 1e9, kInf, kNaN};
        if (pick(40) == 0) return wide[pick(20) == 0 ? 2 + pick(2) : pick(2)];
        return pick(4) == 0 ? real(0, 10) : tolerances[pick(8)];
    }

    std::uint32_t request() {
        const std::uint32_t requests[] = {
            SegPointOrSegmentHitRequest, AllButGuidesHitRequest, SegPointHitRequest,
            SegmentHitRequest,           FillHitRequest,         InHandleHitRequest | OutHandleHitRequest};
        return requests[pick(6)];
    }

    ArtObject* anyNode() { return nodes_[static_cast<std::size_t>(pick(static_cast<int>(nodes_.size())))]; }

    // Art to hit-test alone: mostly a group or a layer's top group.
    ArtObject* anyOnly() {
        ArtObject* n = anyNode();
        for (int tries = 0; tries < 6 && !n->isGroup(); ++tries) n = anyNode();
        return n;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

    PaintOrder anyOrder() {
        const PaintOrder orders[] = {AbovePaintOrder,          BelowPaintOrder,    InsideOnTopPaintOrder,
                                     InsideOnBottomPaintOrder, AboveAllPaintOrder, BelowAllPaintOrder};
        return orders[pick(6)];
    }

    // Anchors of many kinds: corners and smooth points, small and large, single anchors, none,
    // and now and then a coordinate far away or not finite.
    std::vector<ArtboardSegPoint> anchors() {
        std::vector<ArtboardSegPoint> out;
        const int kind = pick(40);
        if (kind == 0) return out;
        double reach = pick(4) == 0 ? real(0.01, 3) : real(5, 120);
        if (kind == 1) reach = 2000;  // across the whole document
        ArtboardPoint at(real(0, 400), real(0, 400));
        if (kind == 2) at = {1e7, -3e6};
        for (int i = 0, n = 1 + pick(5); i < n; ++i) {
            const ArtboardPoint p = at.offset(real(-reach, reach), real(-reach, reach));
            if (pick(2) == 0) {
                out.emplace_back(p, p, p, true);
            } else {
                const ArtboardPoint d(real(-reach, reach) / 2, real(-reach, reach) / 2);
                out.emplace_back(p, p - d, pick(3) == 0 ? p : p + d, false);
            }
        }
        // Not finite: the host refuses these, and the art keeps what it had.
        if (kind == 3) out[0].p.y = pick(2) ? kInf : kNaN;
        if (kind == 4) out[0].out.x = pick(2) ? -kInf : kLowest;
        return out;
    }

    void makeArt() {
        ArtObject* prep = pick(3) == 0 ? nullptr : anyNode();
        const bool group = pick(5) == 0;
        ArtObject* art = doc_.createArt(group ? GroupArtType : PathArtType, anyOrder(), prep);
        if (!art) return;
        nodes_.push_back(art);
        if (group) return;
        doc_.setAnchors(art, anchors());
        doc_.setClosed(art, pick(3) == 0);
        if (pick(3) == 0) {
            PathStyle style = art->style();
            style.fillVisible = true;
            style.evenOdd = pick(2) == 0;
            doc_.setStyle(art, style);
        }
    }

    void editOneAnchor() {
        ArtObject* n = anyNode();
        const double dx = real(-30, 30), dy = real(-30, 30);
        const int how = pick(3);
        doc_.editAnchors(n, [&](std::vector<ArtboardSegPoint>& segs) {
            if (how == 0 || segs.empty()) {
                const ArtboardPoint p(real(0, 400), real(0, 400));
                segs.emplace_back(p, p, p, true);
            } else if (how == 1) {
                segs.erase(segs.begin());
            } else {
                auto& s = segs[segs.size() / 2];
                s.p = s.p.offset(dx, dy);
                s.out = s.out.offset(dx, dy);
            }
        });
    }

    // Many small paths put one after another at one place of the paint order, all over one
    // spot: the sibling keys run out there and are spread afresh.
    void crowd() {
        ArtObject* prep = anyNode();
        const PaintOrder order = anyOrder();
        const ArtboardPoint at(real(0, 400), real(0, 400));
        for (int i = 0, n = 70 + pick(40); i < n; ++i) {
            ArtObject* art = doc_.createArt(PathArtType, order, prep);
            if (!art) return;
            nodes_.push_back(art);
            const ArtboardPoint a = at.offset(real(-3, 3), real(-3, 3)), b = at.offset(real(-3, 3), real(-3, 3));
            doc_.setAnchors(art, host::cornerAnchors({a, b}));
            if (order == AbovePaintOrder || order == BelowPaintOrder) {
                if (pick(2) == 0) prep = art;  // now and then the next goes next to this one
            }
        }
    }

    void interaction() {
        if (!doc_.inInteraction()) {
            doc_.beginInteraction();
        } else if (pick(3) == 0) {
            doc_.endInteraction();
        } else {
            doc_.undoInteraction();
        }
    }

    std::mt19937 rng_;
    host::Document doc_;
    std::vector<ArtObject*> nodes_;
};

// Compares the indexed hit tests with the walk at one point; describes the first difference.
// Counts the paths hit there.
::testing::AssertionResult agreeAt(Scenario& s, const ArtboardPoint& p, std::uint32_t request, double tol,
                                   const ArtObject* only, std::size_t& found) {
    const host::Document& doc = s.doc();
    const host::HitResult a = doc.hitTest(p, request, tol, only), b = doc.walkHitTest(p, request, tol, only);
    if (a.type != b.type || a.art != b.art || !same(a.point, b.point) || a.segIndex != b.segIndex || !same(a.t, b.t)) {
        return ::testing::AssertionFailure() << "hit test: index " << describe(a) << ", walk " << describe(b);
    }
    if (only) return ::testing::AssertionSuccess();
    const auto all = doc.artAtPoint(p, request, tol), walked = doc.walkArtAtPoint(p, request, tol);
    if (all != walked) {
        return ::testing::AssertionFailure()
               << "art at point: index finds " << all.size() << ", walk " << walked.size();
    }
    found = all.size();
    return ::testing::AssertionSuccess();
}

TEST(HitIndex, AnswersWhatTheWalkAnswersThroughRandomEditsAndUndos) {
    constexpr int kDocuments = 30, kSteps = 250, kProbes = 16;
    std::size_t hits = 0, multiple = 0, indexedTests = 0;
    for (int d = 0; d < kDocuments; ++d) {
        Scenario s(1000u + static_cast<unsigned>(d));
        for (int step = 0; step <= kSteps; ++step) {
            if (step > 0) s.step();
            for (int k = 0; k < kProbes; ++k) {
                const ArtboardPoint p = s.probe();
                const double tol = s.tolerance();
                const std::uint32_t request = s.request();
                const ArtObject* only = k % 6 == 5 ? s.anyOnly() : nullptr;
                std::size_t found = 0;
                const auto agree = agreeAt(s, p, request, tol, only, found);
                ASSERT_TRUE(agree) << "document " << d << ", step " << step << ", point (" << p.x << ", " << p.y
                                   << "), tolerance " << tol << ", request " << request << ", only " << only;
                if (only) continue;
                ++indexedTests;
                hits += found > 0;
                multiple += found > 1;
            }
        }
    }
    // The scenarios reach what they are for: hits, and points where art lies over art.
    EXPECT_GT(hits, indexedTests / 6);
    EXPECT_GT(multiple, indexedTests / 12);
}

// Thousands of paths put one after another directly above the same art, all over one point: the
// index keeps them in the order they were put there.
TEST(HitIndex, ManyPathsPlacedAtOnePlaceKeepTheirOrder) {
    host::Document doc("crowded");
    ArtObject* base = doc.addPath(host::cornerAnchors({{0, 0}, {10, 10}}));
    ArtObject* cross = doc.addPath(host::cornerAnchors({{0, 10}, {10, 0}}));  // on top for now
    std::vector<ArtObject*> expected;
    for (int i = 0; i < 3000; ++i) {
        ArtObject* art = doc.createArt(PathArtType, AbovePaintOrder, base);
        doc.setAnchors(art, host::cornerAnchors({{5, 5.0 + i * 1e-4}, {20, 5}}));
        expected.push_back(art);
    }
    expected.push_back(base);
    doc.reorder(cross, BelowAllPaintOrder, nullptr);
    expected.push_back(cross);
    EXPECT_EQ(doc.artAtPoint({5, 5}, SegPointOrSegmentHitRequest, 2.0), expected);
    EXPECT_EQ(doc.walkArtAtPoint({5, 5}, SegPointOrSegmentHitRequest, 2.0), expected);
}

// Art removed in an interaction and put back by its undo is found again, in its place; here the
// path was changed just before, with no hit test between.
TEST(HitIndex, ArtPutBackByAnUndoIsFoundAgain) {
    host::Document doc("undo");
    ArtObject* group = doc.addGroup();
    ArtObject* lower = doc.addPath(host::cornerAnchors({{0, 0}, {100, 0}}), false, group);
    ArtObject* upper = doc.addPath(host::cornerAnchors({{0, 0}, {100, 0}}), false, group);
    ArtObject* alone = doc.addPath(host::cornerAnchors({{0, 50}, {100, 50}}));
    const std::vector<ArtObject*> all{alone, upper, lower};
    EXPECT_EQ(doc.artAtPoint({50, 50}, SegPointOrSegmentHitRequest, 2.0), std::vector<ArtObject*>{alone});
    doc.setAnchors(alone, host::cornerAnchors({{0, 0}, {100, 0}}));
    doc.beginInteraction();
    doc.dispose(alone);
    doc.dispose(group);
    EXPECT_EQ(doc.artAtPoint({50, 0}, SegPointOrSegmentHitRequest, 2.0), std::vector<ArtObject*>{});
    doc.undoInteraction();
    EXPECT_EQ(doc.artAtPoint({50, 0}, SegPointOrSegmentHitRequest, 2.0), all);
    EXPECT_EQ(doc.walkArtAtPoint({50, 0}, SegPointOrSegmentHitRequest, 2.0), all);
    doc.endInteraction();
}

// A path across the whole document, one far away and one with a handle as far as a number
// reaches: each is found where it is, and only there.
TEST(HitIndex, LargeFarAndEndlessPaths) {
    host::Document doc("spread");
    ArtObject* across = doc.addPath(host::cornerAnchors({{-1e6, -1e6}, {1e6, 1e6}}));
    ArtObject* far = doc.addPath(host::cornerAnchors({{1e12, 1e12}, {1e12 + 20, 1e12}}));
    ArtObject* endless = doc.addPath({ArtboardSegPoint({0, 500}, {0, 500}, {kLowest, 500}, false),
                                      ArtboardSegPoint({100, 500}, {100, 500}, {100, 500}, true)});
    for (int i = 0; i < 200; ++i) doc.addPath(host::cornerAnchors({{i * 50.0, 0}, {i * 50.0 + 20, 0}}));
    const struct {
        ArtboardPoint p;
        std::vector<ArtObject*> found;
    } cases[] = {
        {{123456, 123457}, {across}}, {{1e12 + 10, 1e12 + 1}, {far}}, {{1, 501}, {endless}}, {{5000, 5000}, {across}},
        {{5000, 5010}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc.artAtPoint(c.p, SegPointOrSegmentHitRequest, 6.0), c.found) << c.p.x;
        EXPECT_EQ(doc.walkArtAtPoint(c.p, SegPointOrSegmentHitRequest, 6.0), c.found) << c.p.x;
    }
}

}  // namespace
