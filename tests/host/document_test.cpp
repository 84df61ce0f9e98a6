/*
 * Exercises the host's document model through the hdi::core wrappers (Art, PathArt, the
 * Illustrator document and layer views) and checks each outcome against the host's own ArtObject
 * tree. Covered are placing art by paint order, refusing art that cannot be placed, copies and
 * opened copies, disposal, reordering, selection, transforms, anchor and segment editing, styles
 * and layers. Each test starts from the fixture's current document `doc`, draws paths with `line`
 * or `doc->addPath`, and reads results both from wrapper handles and from raw fields such as
 * `firstChild`, `segs()` and `alive`.
 */
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "hdi/core/Art.h"
#include "hdi/core/Document.h"
#include "hdi/core/Illustrator.h"
#include "host/Application.h"
#include "host/DocumentFile.h"

using hdi::core::Angle;
using hdi::core::Art;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;
using namespace hdi::core;

namespace {

// Adds a helper that reads the current layer's group straight from the host's linked child list,
// so the tests compare what the wrappers did with what the host actually holds.
class DocumentTest : public testing_support::HostTest {
protected:
    // The children of the current layer's group, topmost first.
    std::vector<ArtObject*> topLevel() const {
        std::vector<ArtObject*> out;
        // Follows `next` from `firstChild` until it is null; the order is the host list's own
        // order, which the tests below expect to run topmost first.
        for (ArtObject* c = doc->currentLayer()->group->firstChild; c; c = c->next) out.push_back(c);
        return out;
    }
};

// Traced: b is drawn after a and lands above it. Above and below relative to a insert right next
// to a, while above-all and below-all go to the two ends of the layer. The result is onTop, b,
// above, a, below, atBottom.
TEST_F(DocumentTest, PaintOrdersPlaceNewArt) {
    ArtObject* a = line({{0, 0}, {1, 0}});
    ArtObject* b = line({{0, 1}, {1, 1}});  // on top of a
    ASSERT_EQ(topLevel(), (std::vector<ArtObject*>{b, a}));

    Art prepA(a);
    Art above(PathArtType, AbovePaintOrder, &prepA);
    Art below(PathArtType, BelowPaintOrder, &prepA);
    Art onTop(PathArtType, AboveAllPaintOrder);
    Art atBottom(PathArtType, BelowAllPaintOrder);
    EXPECT_EQ(topLevel(), (std::vector<ArtObject*>{onTop.aiArtHandle(), b, above.aiArtHandle(), a, below.aiArtHandle(),
                                                   atBottom.aiArtHandle()}));

    Art group(GroupArtType, AboveAllPaintOrder);
    // Inside-on-top puts each new child at the front, so second ends up ahead of first; third,
    // placed inside-on-bottom, goes after both.
    Art first(PathArtType, InsideOnTopPaintOrder, &group);
    Art second(PathArtType, InsideOnTopPaintOrder, &group);
    Art third(PathArtType, InsideOnBottomPaintOrder, &group);
    std::vector<ArtObject*> inside;
    // Walks the group through the wrapper's iterator, which must give the same order as the host
    // list; the check after this one confirms that `firstChild` agrees.
    for (auto it = group.begin(); !it.atEnd(); ++it) inside.push_back(it.art()->aiArtHandle());
    EXPECT_EQ(inside, (std::vector<ArtObject*>{second.aiArtHandle(), first.aiArtHandle(), third.aiArtHandle()}));
    EXPECT_EQ(group.firstChild()->aiArtHandle(), second.aiArtHandle());
}

// Three placements the host refuses: a relative order with no prep art, a path used as a
// container, and a new item in a locked current layer.
TEST_F(DocumentTest, HostRefusesArtItCannotPlace) {
    Art noPrep(PathArtType, AbovePaintOrder, nullptr);
    EXPECT_TRUE(noPrep.isEmpty());
    Art path(line({{0, 0}, {1, 0}}));
    Art intoPath(PathArtType, InsideOnTopPaintOrder, &path);  // a path holds no art
    EXPECT_EQ(intoPath.aiArtHandle(), nullptr);
    doc->currentLayer()->locked = true;
    Art inLockedLayer(PathArtType, AboveAllPaintOrder);
    EXPECT_EQ(inLockedLayer.aiArtHandle(), nullptr);
    // An empty handle answers 0, false or empty and ignores changes.
    inLockedLayer.path()->setSegPoints(0, host::cornerAnchors({{0, 0}}));
    inLockedLayer.rotate(Angle(1.0), {}, true);
    EXPECT_EQ(inLockedLayer.path()->segPointCount(), 0);
    EXPECT_FALSE(inLockedLayer.dispose());
    EXPECT_EQ(inLockedLayer.artType(), UnknownArtType);
}

// A path of more anchors than the host holds is refused whole: no path without its anchors is left
// in the document, and the caller is told.
TEST_F(DocumentTest, APathOfTooManyAnchorsIsRefusedAndNothingIsLeft) {
    // Exactly kMaxAnchors anchors is accepted as a closed path; adding one more point makes the
    // same call return null.
    std::vector<ArtboardPoint> points(host::Document::kMaxAnchors, ArtboardPoint(1, 2));
    ArtObject* most = doc->addPath(host::cornerAnchors(points), true);
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(most->segs().size(), host::Document::kMaxAnchors);
    EXPECT_TRUE(most->closed());

    points.emplace_back(3, 4);
    EXPECT_EQ(doc->addPath(host::cornerAnchors(points)), nullptr);
    // Inside an interaction, the refused add must also leave the journal empty, so there is
    // nothing to undo.
    doc->beginInteraction();
    EXPECT_EQ(doc->addPath(host::cornerAnchors(points)), nullptr);
    EXPECT_EQ(doc->journalSize(), 0u);
    doc->endInteraction();
    EXPECT_EQ(doc->paths(), (std::vector<ArtObject*>{most}));
    EXPECT_EQ(topLevel(), (std::vector<ArtObject*>{most}));
    // Replacing the anchors of an existing path with too many is refused too, and the path keeps
    // its old count.
    EXPECT_FALSE(doc->setAnchors(most, host::cornerAnchors(points)));
    EXPECT_EQ(most->segs().size(), host::Document::kMaxAnchors);
}

// Serialises through the file writer and prints its error on failure, so two documents can be
// compared by everything the file format carries.
std::string savedText(const host::Document& d) {
    std::string text, error;
    EXPECT_TRUE(host::writeDocumentText(d, text, error)) << error;
    return text;
}

// A copy is a document of its own with what the file format carries, the selection in its order,
// the view and the current layer; a change to the one leaves the other as it was.
TEST_F(DocumentTest, ACopyHoldsTheSameAndIsADocumentOfItsOwn) {
    // Builds state of every kind the copy must carry: nested groups, a dashed and coloured curve,
    // selected, locked and hidden art, a second locked and hidden layer, a nested dictionary, zoom
    // and view origin.
    doc->currentLayer()->title = "Track";
    ArtObject* group = doc->addGroup();
    ArtObject* inner = doc->addGroup(group);
    ArtObject* curve =
        doc->addPath({{{0, 0}, {0, 0}, {10, -5}, true}, {{30, 10}, {20, 15}, {40, 5}, false}}, false, inner);
    PathStyle style;
    style.strokeVisible = true;
    style.stroke.color = ArtColor::rgb(0.25, 0.5, 1.0);
    style.stroke.width = 2.5;
    style.stroke.dash.values = {4, 2};
    doc->setStyle(curve, style);
    ArtObject* square = doc->addPath(host::cornerAnchors({{0, 0}, {10, 0}, {10, 10}}), true, group);
    ArtObject* free = line({{1, 2}, {3, 4}});
    doc->setSelected(free, true);
    doc->setSelected(square, true);
    doc->setLocked(square, true);
    doc->setHidden(inner, true);
    host::LayerNode* notes = doc->addLayer("Notes");
    doc->addPath(host::cornerAnchors({{5, 5}}), false, notes->group);
    notes->locked = true;
    notes->visible = false;
    // The back of `layers()` is the first layer, titled Track, not the newly added Notes; the
    // copy's title check below depends on this.
    doc->setCurrentLayer(doc->layers().back().get());
    host::DictionaryPtr nested = host::Dictionary::make();
    nested->entries = {{"real", 0.25f}, {"text", std::string("b")}};
    doc->dictionary()->entries = {{"nested", nested}, {"int", std::int32_t{-7}}};
    doc->zoom = 2;
    doc->viewOrigin = {5, 6};

    const std::unique_ptr<host::Document> copy = doc->copy();
    ASSERT_TRUE(copy);
    const std::string text = savedText(*doc);
    EXPECT_EQ(savedText(*copy), text);
    // The copy's art consists of different objects, so the selection is matched by anchors. It
    // keeps the order free, then square, in which the items were selected.
    ASSERT_EQ(copy->selection().size(), 2u);
    EXPECT_EQ(copy->selection()[0]->segs(), free->segs());
    EXPECT_EQ(copy->selection()[1]->segs(), square->segs());
    EXPECT_EQ(copy->currentLayer()->title, "Track");
    EXPECT_EQ(copy->zoom, 2);
    EXPECT_EQ(copy->viewOrigin, ArtboardPoint(5, 6));

    // Changes the copy in three ways. If the copy shared the nested dictionary with the original,
    // clearing it would also change the original's saved text.
    copy->setLocked(copy->selection()[1], false);
    copy->addPath(host::cornerAnchors({{7, 7}, {8, 8}}));
    std::get<host::DictionaryPtr>(copy->dictionary()->entries.at("nested"))->entries.clear();
    EXPECT_EQ(savedText(*doc), text);
    EXPECT_NE(savedText(*copy), text);
}

// Opening a copy is opening a document: it becomes current, and the original stays open as it was.
TEST_F(DocumentTest, OpeningACopyMakesTheCopyCurrent) {
    line({{0, 0}, {10, 0}});
    // `openCopy` registers the copy as a second open document and makes it current; it keeps the
    // original's name and saved content.
    host::Document* opened = app().openCopy(*doc);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, doc);
    EXPECT_EQ(app().currentDocument(), opened);
    EXPECT_EQ(app().documents().size(), 2u);
    EXPECT_EQ(opened->name(), doc->name());
    EXPECT_EQ(savedText(*opened), savedText(*doc));
}

TEST_F(DocumentTest, DisposedArtLeavesATombstoneThatHandlesDetect) {
    ArtObject* raw = line({{0, 0}, {10, 0}});
    // Two handles on the same object; disposing through one must turn both into null handles.
    Art art(raw);
    Art other(raw);
    art.setSelected(true);
    ASSERT_TRUE(art.dispose());
    EXPECT_EQ(art.aiArtHandle(), nullptr);
    EXPECT_EQ(other.aiArtHandle(), nullptr);  // stale, yet safe to ask
    EXPECT_TRUE(other.isEmpty());
    EXPECT_FALSE(other.dispose());
    EXPECT_EQ(other.path()->segPointCount(), 0);
    EXPECT_TRUE(doc->selection().empty());
    EXPECT_TRUE(doc->paths().empty());
    // The raw pointer can still be read because the host keeps the object allocated; only its
    // `alive` flag is cleared.
    EXPECT_FALSE(raw->alive);  // still allocated until the document closes
}

TEST_F(DocumentTest, DisposingAGroupTakesItsContents) {
    ArtObject* group = doc->addGroup();
    ArtObject* inner = doc->addPath(host::cornerAnchors({{0, 0}, {1, 1}}), false, group);
    // Disposing a group through a temporary handle also kills its contents, so no path is left in
    // the document.
    Art(group).dispose();
    EXPECT_FALSE(host::isLiveArt(inner));
    EXPECT_TRUE(doc->paths().empty());
}

TEST_F(DocumentTest, ReorderMovesArtDirectlyAboveAnother) {
    ArtObject* a = line({{0, 0}, {1, 0}});
    ArtObject* b = line({{0, 1}, {1, 1}});
    ArtObject* c = line({{0, 2}, {1, 2}});
    Art prep(a);
    // c moves to sit directly above a, giving b, c, a. Art cannot be reordered relative to itself,
    // and a group cannot be placed inside itself.
    ASSERT_TRUE(Art(c).reorder(AbovePaintOrder, &prep));
    EXPECT_EQ(topLevel(), (std::vector<ArtObject*>{b, c, a}));
    EXPECT_FALSE(Art(a).reorder(AbovePaintOrder, &prep));  // not relative to itself
    ArtObject* group = doc->addGroup();
    Art groupArt(group);
    EXPECT_FALSE(groupArt.reorder(InsideOnTopPaintOrder, &groupArt));
}

TEST_F(DocumentTest, SelectionAndDeselectAll) {
    ArtObject* a = line({{0, 0}, {1, 0}});
    ArtObject* b = line({{0, 1}, {1, 1}});
    // Both `select` and `setSelected(true)` mark art as selected; `deselectAllArt` on the current
    // document then clears the host's selection list.
    Art(a).select();
    Art(b).setSelected(true);
    EXPECT_TRUE(Art(a).selected());
    Illustrator::instance()->currentDocument()->deselectAllArt();
    EXPECT_FALSE(Art(a).selected());
    EXPECT_FALSE(Art(b).selected());
    EXPECT_TRUE(doc->selection().empty());
}

TEST_F(DocumentTest, TransformsTurnMoveAndMirror) {
    Art path(line({{10, 0}, {20, 0}}));
    // (20, 0) turned by 90 degrees about the origin becomes (0, -20), which shows that y grows
    // downward on the artboard.
    path.rotate(Angle(90, Angle::DegreesUnits), {0, 0}, true);  // counter-clockwise on screen
    auto pts = path.path()->segPoints(0, 2);
    EXPECT_POINT_NEAR(pts[1].p, ArtboardPoint(0, -20));
    // The offset is (100, 50) - (0, 10) = (100, 40); the first anchor, at (0, -10) after the turn,
    // moves to (100, 30).
    path.move({100, 50}, {0, 10}, true);  // by a minus b
    pts = path.path()->segPoints(0, 2);
    EXPECT_POINT_NEAR(pts[0].p, ArtboardPoint(100, 30));
    // x' = 90 - (100 - 90) = 80; y is unchanged.
    path.scale(-1, 1, {90, 0}, true);  // mirror across x = 90
    pts = path.path()->segPoints(0, 2);
    EXPECT_POINT_NEAR(pts[0].p, ArtboardPoint(80, 30));

    // A group transformed with its contents moves its paths; without them, nothing.
    ArtObject* group = doc->addGroup();
    ArtObject* inner = doc->addPath(host::cornerAnchors({{0, 0}}), false, group);
    // With contents the inner anchor moves to (5, 5). The second move, without contents, leaves it
    // there.
    Art(group).move({5, 5}, {0, 0}, true);
    EXPECT_EQ(inner->segs()[0].p, ArtboardPoint(5, 5));
    Art(group).move({5, 5}, {0, 0}, false);
    EXPECT_EQ(inner->segs()[0].p, ArtboardPoint(5, 5));
}

TEST_F(DocumentTest, PathAnchorsAndSegments) {
    const ArtboardSegPoint a({0, 0}, {0, 0}, {3, 0}, false);
    const ArtboardSegPoint b({10, 0}, {7, 1}, {12, 2}, false);
    const ArtboardSegPoint c({20, 5}, {18, 5}, {20, 5}, true);
    // Three anchors on an open path make two segments; the end points are the first and last
    // anchors.
    Art art(doc->addPath({a, b, c}));
    PathArt* path = art.path();
    EXPECT_EQ(path->segPointCount(), 3);
    EXPECT_EQ(path->segCount(), 2);
    ArtboardPoint first, last;
    ASSERT_TRUE(path->endPoints(first, last));
    EXPECT_EQ(first, ArtboardPoint(0, 0));
    EXPECT_EQ(last, ArtboardPoint(20, 5));

    // A segment index past the end gives the last segment.
    EXPECT_EQ(path->bezier(7)->startPoint(), ArtboardPoint(10, 0));
    // The in-handle at the end of segment 1 is c's in-handle, (18, 5).
    EXPECT_EQ(path->bezier(1)->endInHandle(), ArtboardPoint(18, 5));
    // Closing the path adds a third segment that runs from c back to a's anchor.
    path->setClosed(true);
    EXPECT_EQ(path->segCount(), 3);
    EXPECT_EQ(path->bezier(2)->endPoint(), ArtboardPoint(0, 0));  // the closing segment
    path->setClosed(false);

    EXPECT_EQ(path->segPoints(1, 5), (std::vector<ArtboardSegPoint>{b, c}));  // clamped to the path
    // A start index at the anchor count reads nothing.
    EXPECT_TRUE(path->segPoints(3, 1).empty());

    // Reversing swaps each anchor's handles; reversing a second time restores the original order.
    ASSERT_TRUE(path->reverseSegs());
    const auto reversed = path->segPoints(0, 3);
    EXPECT_EQ(reversed[0].p, c.p);
    EXPECT_EQ(reversed[0].out, c.in);  // handles trade roles
    EXPECT_EQ(reversed[1].in, b.out);
    EXPECT_TRUE(path->reverseSegs());

    // Deleting every anchor leaves the art empty, but the path view can still grow it again
    // through `setSegPointCount`.
    ASSERT_TRUE(path->deleteSegPoints(0, 3));
    EXPECT_EQ(path->segPointCount(), 0);
    EXPECT_TRUE(art.isEmpty());
    ASSERT_TRUE(path->setSegPointCount(2));
    ASSERT_TRUE(path->setSegPoints(0, {a, c}));
    EXPECT_EQ(path->segPoints(0, 2), (std::vector<ArtboardSegPoint>{a, c}));
    ASSERT_TRUE(path->setSegPoints(2, {b}));  // writing at the end grows the path
    EXPECT_EQ(path->segPointCount(), 3);
    EXPECT_FALSE(path->setSegPoints(5, {b}));  // but never leaves a gap
    EXPECT_TRUE(path->setSegs(0, {c}));
    EXPECT_EQ(path->segs(0, 1)[0], c);
    // Cutting the path to one anchor leaves no segments between anchors.
    EXPECT_TRUE(path->setSegCount(1));
    EXPECT_EQ(path->segPointCount(), 1);
    EXPECT_EQ(path->segCount(), 0);
    // A one-anchor path has a segment of zero length at its anchor.
    EXPECT_EQ(path->bezier(0)->endPoint(), c.p);
}

TEST_F(DocumentTest, AnchorLimitIsEnforced) {
    Art art(line({{0, 0}}));
    // One anchor over the limit refuses the whole write, so the path keeps its single anchor.
    EXPECT_FALSE(art.path()->setSegPoints(0, std::vector<ArtboardSegPoint>(host::Document::kMaxAnchors + 1)));
    EXPECT_EQ(art.path()->segPointCount(), 1);
}

TEST_F(DocumentTest, StyleAndStroke) {
    Art art(line({{0, 0}, {1, 0}}));
    PathStyle style;
    // A default style has no visible stroke. `hasStroke` follows `strokeVisible`, and a style that
    // was set reads back equal.
    EXPECT_FALSE(style.strokeVisible);
    art.path()->setStyle(style);
    EXPECT_FALSE(art.hasStroke());
    style.strokeVisible = true;
    style.stroke.width = 3;
    style.stroke.color = ArtColor::rgb(1, 0, 0);
    art.path()->setStyle(style);
    EXPECT_TRUE(art.hasStroke());
    EXPECT_EQ(art.path()->style(), style);
}

TEST_F(DocumentTest, LayersFromTheTopAndTheirGroups) {
    host::LayerNode* bottom = doc->currentLayer();
    // `addLayer` puts the new layer on top: `firstLayer` is that layer, and iteration runs from
    // the top layer down.
    host::LayerNode* top = doc->addLayer("Track");
    top->locked = true;
    auto* current = Illustrator::instance()->currentDocument();
    ASSERT_NE(current, nullptr);
    auto first = current->firstLayer();
    EXPECT_EQ(first->group()->aiArtHandle(), top->group);
    EXPECT_TRUE(first->locked());
    EXPECT_TRUE(first->visible());
    std::vector<ArtObject*> groups;
    for (auto it = first->begin(); !it.atEnd(); ++it) groups.push_back(it.layer()->group()->aiArtHandle());
    EXPECT_EQ(groups, (std::vector<ArtObject*>{top->group, bottom->group}));
    doc->setCurrentLayer(bottom);
    EXPECT_EQ(current->currentLayer()->group()->aiArtHandle(), bottom->group);
    // Once its only document is closed, there is no current document.
    app().closeDocument(doc);
    EXPECT_EQ(Illustrator::instance()->currentDocument(), nullptr);
}

}  // namespace
