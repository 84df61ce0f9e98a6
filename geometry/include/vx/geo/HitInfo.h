// What the mouse-down hit says about the path under it: the reference path, where on it the drag
// began, and its direction there.
#pragma once

#include <cstdint>

namespace vx::geo {

// Where on the reference path the drag began: the codes of vxg.refPathPlace.
inline constexpr std::int16_t kNoReferencePath = 0;
inline constexpr std::int16_t kSinglePointPath = 1;
inline constexpr std::int16_t kAtFirstEnd = 2;       // of an open path
inline constexpr std::int16_t kElsewhereOnPath = 3;  // and anywhere on a closed path
inline constexpr std::int16_t kAtLastEnd = 4;        // of an open path

// Analyses vxg.startHitData into refPath, refPathPlace, hitTangentAngle and workAngle.
void getHitInfo();

}  // namespace vx::geo
