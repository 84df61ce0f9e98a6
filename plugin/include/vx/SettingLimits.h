// The values the track panel accepts for each setting. Settings read from a preference file or a
// document are held to the same limits, so nothing the panel would refuse reaches the drawing.
// A value that is not a number fails every limit.
#pragma once

namespace vx::accepts {

constexpr bool turnout(double value) { return value >= 2.0 && value <= 20.0; }
constexpr bool scale(double value) { return value > 0.0 && value <= 8.0; }
constexpr bool radius(double value) { return value >= 1.0 && value <= 1200.0; }
constexpr bool curvature(double value) { return value >= 1.0 && value <= 90.0; }
constexpr bool gauge(double value) { return value > 0.0 && value < 25.0; }

}  // namespace vx::accepts
