// The document model on its own: no application object, no current document.
#include <gtest/gtest.h>

#include "host/Document.h"

using namespace hdi::core;

namespace {

TEST(ModelAlone, DocumentsKnowTheirArtAndForgetItWhenTheyClose) {
    ArtObject* stale = nullptr;
    {
        host::Document doc("Alone");
        host::Document other("Beside");
        ArtObject* lower = doc.addPath(host::cornerAnchors({{0, 0}, {100, 0}}));
        ArtObject* upper = doc.addPath(host::cornerAnchors({{50, -50}, {50, 50}}));
        ArtObject* elsewhere = other.addPath(host::cornerAnchors({{0, 0}, {100, 0}}));
        EXPECT_TRUE(host::isLiveArt(lower));
        EXPECT_TRUE(doc.owns(lower));
        EXPECT_FALSE(doc.owns(elsewhere));
        EXPECT_FALSE(other.owns(lower));

        const host::HitResult hit = doc.hitTest({50, 1}, SegPointOrSegmentHitRequest, 2.0);
        EXPECT_EQ(hit.type, SegmentHitType);
        EXPECT_EQ(hit.art, upper);
        EXPECT_EQ(doc.artAtPoint({50, 1}, SegPointOrSegmentHitRequest, 2.0), (std::vector<ArtObject*>{upper, lower}));

        doc.beginInteraction();
        ASSERT_TRUE(doc.dispose(upper));
        EXPECT_FALSE(host::isLiveArt(upper));  // a tombstone until the document closes
        EXPECT_EQ(doc.hitTest({50, 1}, SegPointOrSegmentHitRequest, 2.0).art, lower);
        doc.undoInteraction();
        doc.endInteraction();
        EXPECT_TRUE(host::isLiveArt(upper));
        stale = lower;
    }
    // The closed document's nodes are gone, and the model says so without reading them.
    EXPECT_FALSE(host::isLiveArt(stale));
    EXPECT_FALSE(host::isLiveArt(nullptr));
}

}  // namespace
