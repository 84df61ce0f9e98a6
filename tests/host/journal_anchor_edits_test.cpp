// The path view's anchor edits inside a tool interaction: the journal keeps only what each edit
// changes (the anchors it overwrote or removed, or that the path was reversed), and a reversal
// waits until the anchors are needed in order. Undo must still give back exactly the anchors,
// cached bounds and hit tests that a whole copy of the path gave back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "hdi/core/Art.h"
#include "hdi/core/Bezier.h"
#include "hdi/core/HitData.h"
#include "host/DocumentFile.h"

using namespace hdi::core;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Equal, or both not a number.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool same(const ArtboardPoint& a, const ArtboardPoint& b) { return same(a.x, b.x) && same(a.y, b.y); }
bool same(const ArtboardSegPoint& a, const ArtboardSegPoint& b) {
    return same(a.p, b.p) && same(a.in, b.in) && same(a.out, b.out) && a.corner == b.corner;
}
bool same(const std::vector<ArtboardSegPoint>& a, const std::vector<ArtboardSegPoint>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) return false;
    }
    return true;
}
bool same(const host::Box& a, const host::Box& b) {
    return same(a.left, b.left) && same(a.top, b.top) && same(a.right, b.right) && same(a.bottom, b.bottom);
}

// A smooth anchor with handles d before and after it.
ArtboardSegPoint smooth(ArtboardPoint p, ArtboardPoint d) { return {p, p - d, p + d, false}; }

class AnchorEditUndoTest : public testing_support::HostTest {
protected:
    // What hit tests see at the points: type, art, point and segment, by the index and the walk.
    std::vector<std::string> hitsAt(const std::vector<ArtboardPoint>& points) const {
        std::vector<std::string> out;
        for (const ArtboardPoint& p : points) {
            for (const host::HitResult& r : {doc->hitTest(p, SegPointOrSegmentHitRequest, 1.0),
                                             doc->walkHitTest(p, SegPointOrSegmentHitRequest, 1.0)}) {
                std::ostringstream s;
                s << r.type << " " << r.art << " (" << r.point.x << ", " << r.point.y << ") " << r.segIndex;
                out.push_back(s.str());
            }
        }
        return out;
    }
};

TEST_F(AnchorEditUndoTest, AnAppendInPlaceIsUndoneToTheSameAnchorsBoundsAndHits) {
    std::vector<ArtboardPoint> points;
    for (int k = 0; k < 200; ++k) points.emplace_back(2.0 * k, k % 2);
    ArtObject* path = doc->addPath(host::cornerAnchors(points));
    const std::vector<ArtboardPoint> probes = {{0, 0}, {199, 0.5}, {398, 1}, {401, 3}, {404, 6}, {410, 6}};
    const auto anchorsBefore = path->segs();
    const auto hitsBefore = hitsAt(probes);
    const host::Box boxBefore = path->bounds();

    doc->beginInteraction();
    Art art(path);
    // The last anchor overwritten and two more after it: the path turns down and right.
    ASSERT_TRUE(art.path()->setSegPoints(199, host::cornerAnchors({{400, 3}, {404, 6}, {410, 6}})));
    ASSERT_EQ(path->segs().size(), 202u);
    EXPECT_EQ(path->segs()[198], anchorsBefore[198]);
    EXPECT_EQ(path->bounds().bottom, 6.0);
    EXPECT_NE(hitsAt(probes), hitsBefore);

    doc->undoInteraction();
    EXPECT_EQ(path->segs(), anchorsBefore);
    EXPECT_TRUE(same(path->bounds(), boxBefore));
    EXPECT_EQ(hitsAt(probes), hitsBefore);
    doc->endInteraction();
}

TEST_F(AnchorEditUndoTest, AReversalInPlaceIsUndoneToTheSameAnchorsAndHits) {
    const std::vector<ArtboardSegPoint> anchors = {smooth({0, 0}, {1, 0}), smooth({10, 0}, {0, 2}),
                                                   ArtboardSegPoint({20, 5}, {18, 5}, {20, 5}, true)};
    ArtObject* path = doc->addPath(anchors);
    const std::vector<ArtboardPoint> probes = {{0, 0}, {10, 0}, {20, 5}, {5, 0.5}, {15, 3}};
    const auto hitsBefore = hitsAt(probes);
    const host::Box boxBefore = path->bounds();

    doc->beginInteraction();
    Art art(path);
    ASSERT_TRUE(art.path()->reverseSegs());
    // Read through the path view before anything needs the anchors in order.
    EXPECT_EQ(art.path()->segPoints(0, 3),
              (std::vector<ArtboardSegPoint>{ArtboardSegPoint({20, 5}, {20, 5}, {18, 5}, true),
                                             smooth({10, 0}, {0, -2}), smooth({0, 0}, {-1, 0})}));
    ArtboardPoint first, last;
    ASSERT_TRUE(art.path()->endPoints(first, last));
    EXPECT_EQ(first, ArtboardPoint(20, 5));
    EXPECT_EQ(last, ArtboardPoint(0, 0));
    EXPECT_EQ(art.path()->bezier(0)->startOutHandle(), ArtboardPoint(18, 5));
    EXPECT_EQ(art.path()->bezier(0)->endInHandle(), ArtboardPoint(10, 2));
    // The hit at the far end now reports the first segment.
    EXPECT_EQ(doc->hitTest({20, 5}, SegPointOrSegmentHitRequest, 1.0).segIndex, 0);
    EXPECT_TRUE(same(path->bounds(), boxBefore));

    doc->undoInteraction();
    EXPECT_EQ(path->segs(), anchors);
    EXPECT_TRUE(same(path->bounds(), boxBefore));
    EXPECT_EQ(hitsAt(probes), hitsBefore);
    doc->endInteraction();
}

TEST_F(AnchorEditUndoTest, AnEditAfterAReversalAndAWholeStateRecordAreUndoneInTurn) {
    ArtObject* path = line({{0, 0}, {10, 0}, {10, 10}});
    const auto before = path->segs();
    doc->beginInteraction();
    Art art(path);
    art.path()->reverseSegs();
    art.path()->setSegPoints(3, host::cornerAnchors({{-5, 0}}));
    art.move({1, 1}, {0, 0}, true);  // a change of its own kind: the whole path is recorded
    art.path()->deleteSegPoints(0, 2);
    art.path()->reverseSegs();
    EXPECT_EQ(path->segs(), host::cornerAnchors({{-4, 1}, {1, 1}}));
    doc->undoInteraction();
    EXPECT_EQ(path->segs(), before);
    doc->endInteraction();
}

// One document edited through the path view, and its twin given the same edits through the
// document's generic anchor edit, which journals a whole copy of the path each time, as every
// anchor edit once did. After every step both must read, box and hit alike.
class Twins {
public:
    explicit Twins(unsigned seed) : rng_(seed), lean_("lean"), whole_("whole") {
        for (std::size_t n = 4 + static_cast<std::size_t>(pick(4)); leanPaths_.size() < n;) {
            const auto anchors = someAnchors(1 + pick(12));
            ArtObject* lean = lean_.addPath(anchors);
            ArtObject* whole = whole_.addPath(anchors);
            EXPECT_EQ(lean == nullptr, whole == nullptr);
            if (!lean || !whole) continue;  // a coordinate that is not finite: nothing made
            leanPaths_.push_back(lean);
            wholePaths_.push_back(whole);
        }
    }

    // One to three edits of one path, or a step of the interaction.
    void step() {
        const auto k = static_cast<std::size_t>(pick(static_cast<int>(leanPaths_.size())));
        ArtObject* lean = leanPaths_[k];
        ArtObject* whole = wholePaths_[k];
        if (pick(6) == 0) return interaction();
        for (int i = 0, n = 1 + pick(3); i < n; ++i) edit(lean, whole);
    }

    // Compares the twins; describes the first difference.
    ::testing::AssertionResult agree() {
        for (std::size_t k = 0; k < leanPaths_.size(); ++k) {
            ArtObject* lean = leanPaths_[k];
            ArtObject* whole = wholePaths_[k];
            if (host::isLiveArt(lean) != host::isLiveArt(whole)) return fail(k, "alive");
            Art leanArt(lean), wholeArt(whole);
            // The path view first: it answers a waiting reversal without putting the anchors in order.
            const PathArt* a = leanArt.path();
            const PathArt* b = wholeArt.path();
            if (a->segPointCount() != b->segPointCount()) return fail(k, "count");
            for (std::int16_t first : {std::int16_t{0}, std::int16_t{1}, std::int16_t(a->segPointCount() - 2)}) {
                if (!same(a->segPoints(first, 3), b->segPoints(first, 3))) return fail(k, "segPoints");
            }
            ArtboardPoint a0, a1, b0, b1;
            if (a->endPoints(a0, a1) != b->endPoints(b0, b1) || !same(a0, b0) || !same(a1, b1)) return fail(k, "ends");
            for (std::int16_t i = 0; i < a->segCount(); ++i) {
                const auto sa = a->bezier(i), sb = b->bezier(i);
                if (!same(sa->startOutHandle(), sb->startOutHandle()) || !same(sa->endInHandle(), sb->endInHandle()) ||
                    !same(sa->startPoint(), sb->startPoint()) || !same(sa->endPoint(), sb->endPoint()))
                    return fail(k, "bezier");
            }
            if (!same(lean->bounds(), whole->bounds())) return fail(k, "bounds");
            if (!same(lean->segs(), whole->segs())) return fail(k, "anchors");
        }
        for (int i = 0; i < 12; ++i) {
            const ArtboardPoint p(pick(26) - 3, pick(26) - 3);
            const host::HitResult a = lean_.hitTest(p, AllButGuidesHitRequest, 1.5);
            const host::HitResult walked = lean_.walkHitTest(p, AllButGuidesHitRequest, 1.5);
            const host::HitResult b = whole_.hitTest(p, AllButGuidesHitRequest, 1.5);
            if (a.type != b.type || indexOf(a.art, leanPaths_) != indexOf(b.art, wholePaths_) ||
                !same(a.point, b.point) || a.segIndex != b.segIndex || !same(a.t, b.t) || a.art != walked.art ||
                a.type != walked.type)
                return ::testing::AssertionFailure() << "hit test at (" << p.x << ", " << p.y << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // What the host promises whatever the edits: no path of either twin holds a number that is
    // not finite, and the lean one saves and opens again with the same anchors.
    ::testing::AssertionResult savable() const {
        for (const host::Document* d : {&lean_, &whole_}) {
            for (const ArtObject* path : d->paths()) {
                for (const ArtboardSegPoint& s : path->segs()) {
                    for (const double v : {s.p.x, s.p.y, s.in.x, s.in.y, s.out.x, s.out.y}) {
                        if (!std::isfinite(v)) return ::testing::AssertionFailure() << d->name() << ": " << v;
                    }
                }
            }
        }
        std::string text, error;
        if (!host::writeDocumentText(lean_, text, error)) return ::testing::AssertionFailure() << "save: " << error;
        const std::unique_ptr<host::Document> back = host::readDocumentText(text, error);
        if (!back) return ::testing::AssertionFailure() << "open: " << error;
        const std::vector<ArtObject*> saved = lean_.paths(), opened = back->paths();
        if (saved.size() != opened.size()) return ::testing::AssertionFailure() << "paths opened";
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i]->segs() != opened[i]->segs()) return ::testing::AssertionFailure() << "anchors opened";
        }
        return ::testing::AssertionSuccess();
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Coordinates on a small grid, so that anchors often make or share a side of the box; now and
    // then one that is not finite or not a number, which both twins must refuse alike.
    double coordinate() {
        if (pick(60) == 0) {
            const double odd[] = {kNaN, kInf, -kInf};
            return odd[pick(3)];
        }
        return pick(21);
    }
    std::vector<ArtboardSegPoint> someAnchors(int n) {
        std::vector<ArtboardSegPoint> out;
        for (int i = 0; i < n; ++i) {
            const ArtboardPoint p(coordinate(), coordinate());
            if (pick(2) == 0) out.emplace_back(p, p, p, true);
            else
                out.emplace_back(p, ArtboardPoint(coordinate(), coordinate()), p.offset(pick(3) - 1, pick(3) - 1),
                                 false);
        }
        return out;
    }

    // The same edit to both: through the path view, and as the generic edit would make it.
    void edit(ArtObject* lean, ArtObject* whole) {
        Art art(lean);
        PathArt* path = art.path();
        const int size = path->segPointCount();
        using Anchors = std::vector<ArtboardSegPoint>;
        bool leanDone = false, wholeDone = false;
        switch (pick(6)) {
            case 0:
            case 1: {
                // Mostly at or near the end, as a join writes; sometimes past it, which is refused.
                const int first = pick(4) == 0 ? pick(size + 2) : std::max(0, size - pick(2));
                const Anchors run = someAnchors(pick(5));
                leanDone = path->setSegPoints(static_cast<std::int16_t>(first), run);
                wholeDone = first <= size && whole_.editAnchors(whole, [&](Anchors& a) {
                    if (a.size() < first + run.size()) a.resize(first + run.size());
                    std::copy(run.begin(), run.end(), a.begin() + first);
                });
                break;
            }
            case 2:
            case 3:
                leanDone = path->reverseSegs();
                wholeDone = whole_.editAnchors(whole, [](Anchors& a) {
                    std::reverse(a.begin(), a.end());
                    for (auto& s : a) std::swap(s.in, s.out);
                });
                break;
            case 4: {
                const int first = pick(size + 2), count = pick(4);
                leanDone = path->deleteSegPoints(static_cast<std::int16_t>(first), static_cast<std::int16_t>(count));
                wholeDone = first <= size && whole_.editAnchors(whole, [&](Anchors& a) {
                    a.erase(a.begin() + first, a.begin() + std::min<int>(size, first + count));
                });
                break;
            }
            default: {
                const int count = pick(size + 4);
                leanDone = path->setSegPointCount(static_cast<std::int16_t>(count));
                wholeDone = whole_.editAnchors(whole, [&](Anchors& a) {
                    a.resize(static_cast<std::size_t>(count), a.empty() ? ArtboardSegPoint() : a.back());
                });
                break;
            }
        }
        EXPECT_EQ(leanDone, wholeDone);
        // Now and then an edit of another kind, which records the whole path.
        if (pick(8) == 0) {
            const double dx = pick(5) - 2;
            const auto shift = [&](const ArtboardPoint& p) { return p.offset(dx, 0); };
            lean_.transform(lean, shift, false);
            whole_.transform(whole, shift, false);
        }
    }

    void interaction() {
        for (host::Document* d : {&lean_, &whole_}) {
            if (!d->inInteraction()) d->beginInteraction();
            else if (step_ % 3 == 0) d->endInteraction();
            else d->undoInteraction();
        }
        ++step_;
    }

    static int indexOf(const ArtObject* art, const std::vector<ArtObject*>& paths) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] == art) return static_cast<int>(i);
        }
        return -1;
    }
    static ::testing::AssertionResult fail(std::size_t path, const char* what) {
        return ::testing::AssertionFailure() << "path " << path << ": " << what;
    }

    std::mt19937 rng_;
    host::Document lean_, whole_;
    std::vector<ArtObject*> leanPaths_, wholePaths_;
    int step_ = 0;
};

TEST(AnchorEditJournal, UndoGivesBackWhatAWholeCopyOfThePathGaveBack) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Twins twins(seed);
        for (int step = 0; step < 300; ++step) {
            twins.step();
            ASSERT_TRUE(twins.agree()) << "seed " << seed << ", step " << step;
            ASSERT_TRUE(twins.savable()) << "seed " << seed << ", step " << step;
        }
    }
}

}  // namespace
