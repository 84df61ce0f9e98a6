#include <gtest/gtest.h>

#include "HostFixture.h"
#include "hdi/core/Art.h"

using namespace hdi::core;

namespace {

class JournalTest : public testing_support::HostTest {
protected:
    // Everything a user could see of the document: paths in paint order with their anchors,
    // style, flags and selection.
    struct PathView {
        ArtObject* node;
        std::vector<ArtboardSegPoint> segs;
        bool closed, selected, locked, hidden;
        PathStyle style;
        bool operator==(const PathView&) const = default;
    };
    std::vector<PathView> view() const {
        std::vector<PathView> out;
        for (ArtObject* p : doc->paths())
            out.push_back({p, p->segs(), p->closed(), p->selected, p->locked, p->hidden, p->style()});
        return out;
    }
};

TEST_F(JournalTest, UndoReturnsToTheStartOfTheInteraction) {
    ArtObject* a = line({{0, 0}, {10, 0}});
    ArtObject* b = line({{0, 10}, {10, 10}});
    ArtObject* c = line({{0, 20}, {10, 20}});
    ArtObject* group = doc->addGroup();
    doc->addPath(host::cornerAnchors({{5, 5}}), false, group);
    Art(b).select();
    const auto before = view();

    doc->beginInteraction();
    // Every kind of change, some of them twice to the same art.
    Art made(PathArtType, AbovePaintOrder, nullptr);
    Art fresh(PathArtType, AboveAllPaintOrder);
    fresh.path()->setSegPoints(0, host::cornerAnchors({{1, 1}, {2, 2}}));
    fresh.select();
    Art(a).path()->setSegPoints(1, host::cornerAnchors({{99, 99}}));
    Art(a).rotate(Angle(0.5), {3, 4}, true);
    Art(a).path()->reverseSegs();
    PathStyle style;
    style.strokeVisible = true;
    style.stroke.width = 7;
    Art(c).path()->setStyle(style);
    Art(c).path()->setClosed(true);
    Art prep(a);
    Art(c).reorder(AbovePaintOrder, &prep);
    Art(b).setSelected(false);
    Art(c).select();
    Art(b).dispose();
    Art(group).move({10, 10}, {0, 0}, true);
    Art(group).dispose();
    EXPECT_NE(view(), before);

    doc->undoInteraction();
    EXPECT_EQ(view(), before);
    EXPECT_TRUE(host::isLiveArt(b));
    EXPECT_FALSE(host::isLiveArt(fresh.aiArtHandle()));
    EXPECT_EQ(doc->journalSize(), 0u);

    // The interaction stays open: a second round is taken back as well.
    Art(a).path()->deleteSegPoints(0, 1);
    line({{7, 7}});
    doc->undoInteraction();
    EXPECT_EQ(view(), before);
    doc->endInteraction();
}

TEST_F(JournalTest, ChangesOutsideAnInteractionAreNotRecorded) {
    ArtObject* a = line({{0, 0}, {10, 0}});
    Art(a).move({1, 1}, {0, 0}, true);
    EXPECT_EQ(doc->journalSize(), 0u);
    doc->beginInteraction();
    doc->endInteraction();
    EXPECT_EQ(a->segs()[0].p, ArtboardPoint(1, 1));
}

TEST_F(JournalTest, JournalGrowsWithTheChangesNotWithTheDocument) {
    for (int i = 0; i < 1000; ++i) line({{0, double(i)}, {10, double(i)}});
    ArtObject* target = doc->paths().back();
    doc->beginInteraction();
    for (int i = 0; i < 3; ++i) {
        Art piece(PathArtType, AboveAllPaintOrder);
        piece.path()->setSegPoints(0, host::cornerAnchors({{0, 0}, {1, 1}}));
        piece.select();
    }
    // Repeated changes to one art are recorded once.
    for (int i = 0; i < 10; ++i) Art(target).move({1, 0}, {0, 0}, true);
    EXPECT_EQ(doc->journalSize(), 7u);
    doc->undoInteraction();
    EXPECT_EQ(doc->pathCount(), 1000u);
    EXPECT_EQ(target->segs()[0].p, ArtboardPoint(0, 0));
    doc->endInteraction();
}

// A removed path stays as a tombstone, but its anchors go once nothing can bring it back: at
// once outside an interaction, when the interaction ends, and when its undo takes back the art
// the interaction made. A long drawing session that joins onto long paths does not keep them all.
TEST_F(JournalTest, RemovedPathsGiveUpTheirAnchorsOnceNothingCanBringThemBack) {
    std::vector<ArtboardPoint> points;
    for (int i = 0; i < 1000; ++i) points.emplace_back(i, 0);
    ArtObject* outside = line({{0, 0}, {10, 0}});
    ASSERT_TRUE(doc->dispose(outside));
    EXPECT_EQ(outside->segs().capacity(), 0u);

    ArtObject* joined = doc->addPath(host::cornerAnchors(points));
    doc->beginInteraction();
    ASSERT_TRUE(doc->dispose(joined));
    ArtObject* preview = doc->addPath(host::cornerAnchors(points));
    doc->undoInteraction();
    EXPECT_FALSE(preview->alive);
    EXPECT_EQ(preview->segs().capacity(), 0u);
    ASSERT_TRUE(joined->alive) << "the undo brought it back";
    EXPECT_EQ(joined->segs().size(), 1000u);

    ASSERT_TRUE(doc->dispose(joined));
    EXPECT_EQ(joined->segs().size(), 1000u) << "the interaction's undo may still need it";
    doc->endInteraction();
    EXPECT_EQ(joined->segs().capacity(), 0u);
    EXPECT_EQ(Art(joined).artType(), UnknownArtType) << "the stale handle is still told apart";
    EXPECT_TRUE(doc->paths().empty());
}

}  // namespace
