// Enumerations of the framework: art types, paint orders, hit requests and results, modifier keys.
#pragma once

#include <cstdint>

// The host's raw art handle. Null means no art.
struct ArtObject;

namespace hdi::core {

enum ArtType {
    UnknownArtType = 0,
    GroupArtType = 100,
    PathArtType = 110,
};

enum PaintOrder {
    AbovePaintOrder = 100,           // directly above the prep art
    BelowPaintOrder = 110,           // directly below the prep art
    InsideOnTopPaintOrder = 120,     // on top inside the prep art (a group)
    InsideOnBottomPaintOrder = 130,  // at the bottom inside the prep art (a group)
    AboveAllPaintOrder = 140,        // on top of the current layer
    BelowAllPaintOrder = 150,        // at the bottom of the current layer
};

// What a hit test looks for: a set of bits.
enum HitRequest : std::uint32_t {
    SegPointHitRequest = 0x1,   // anchors
    InHandleHitRequest = 0x2,   // in-handles of selected paths
    OutHandleHitRequest = 0x4,  // out-handles of selected paths
    SegmentHitRequest = 0x8,    // path segments
    SegPointOrSegmentHitRequest = 0x9,
    FillHitRequest = 0x10,  // the inside of filled paths
    GuidesHitRequest = 0x10000,
    AllHitRequest = 0xffffffff,
    AllButGuidesHitRequest = 0xfffeffff,
};

enum HitType {
    NoHitType = 0,
    SegPointHitType = 10,
    InHandleHitType = 20,
    OutHandleHitType = 30,
    SegmentHitType = 40,
    FillHitType = 50,
};

enum ModifierKey : std::uint32_t {
    NoModifierKey = 0,
    CommandModifierKey = 1,
    OptionModifierKey = 2,
    ShiftModifierKey = 4,
    ControlModifierKey = 8,
};

}  // namespace hdi::core
