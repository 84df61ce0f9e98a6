/*
 * Geometry for cubic segments. The nearest point on a segment comes from a straight projection for
 * uncurved segments, and for curved ones from a coarse scan that Newton steps then refine. The
 * inside test breaks each segment of a closed outline into 16 chords and casts a ray from the
 * point toward +x, tallying crossings and winding.
 */
#include "host/CurveMath.h"

#include <algorithm>
#include <cmath>

namespace host {

using hdi::core::ArtboardPoint;
using hdi::core::Bezier;

namespace {

double dot(const ArtboardPoint& a, const ArtboardPoint& b) { return a.x * b.x + a.y * b.y; }

// The second derivative B''(t), for the Newton steps.
ArtboardPoint secondDerivative(const Bezier& b, double t) {
    const ArtboardPoint &p0 = b.startPoint(), &p1 = b.startOutHandle(), &p2 = b.endInHandle(), &p3 = b.endPoint();
    // B''(t) = 6(1−t)(p2−2p1+p0) + 6t(p3−2p2+p1).
    return (p2 - p1 * 2.0 + p0) * (6 * (1.0 - t)) + (p3 - p2 * 2.0 + p1) * (6 * t);
}

Nearest nearestOnChord(const Bezier& b, const ArtboardPoint& p) {
    const ArtboardPoint a = b.startPoint(), d = b.endPoint() - a;
    const double len2 = dot(d, d);
    Nearest n;
    // This projects p onto the chord, clamped to the ends; a chord whose ends coincide gives t=0.
    // Example: chord (0,0)–(10,0) and p=(4,3) give t=0.4 and point (4,0).
    n.t = len2 > 0.0 ? std::clamp(dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
    n.point = a + d * n.t;
    n.distance = p | n.point;
    return n;
}

}  // namespace

Bezier segmentOf(const std::vector<hdi::core::ArtboardSegPoint>& anchors, std::size_t i) {
    const auto& a = anchors[i];
    // The index wraps, so the last anchor pairs with anchor 0. anchors must not be empty and i
    // must be below its size.
    const auto& b = anchors[(i + 1) % anchors.size()];
    return Bezier(a.p, a.out, b.in, b.p);
}

ArtboardPoint derivative(const Bezier& b, double t) {
    const ArtboardPoint &p0 = b.startPoint(), &p1 = b.startOutHandle(), &p2 = b.endInHandle(), &p3 = b.endPoint();
    const double s = 1.0 - t;
    // B'(t) = 3s²(p1−p0) + 6st(p2−p1) + 3t²(p3−p2), with s=1−t.
    return (p1 - p0) * (3 * s * s) + (p2 - p1) * (6 * s * t) + (p3 - p2) * (3 * t * t);
}

Nearest nearestOnBezier(const Bezier& bez, const ArtboardPoint& p) {
    if (!bez.curved()) return nearestOnChord(bez, p);

    constexpr int kSamples = 24;
    Nearest best;
    best.distance = INFINITY;
    // 25 samples, t=0, 1/24, …, 1, so the Newton steps start near the global minimum rather than a
    // local one.
    for (int i = 0; i <= kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        const ArtboardPoint q = bez.pointAt(t);
        const double d = p | q;
        if (d < best.distance) best = {t, d, q};
    }
    // Newton steps on (B(t) - p) . B'(t) = 0 from the best sample.
    double t = best.t;
    // Newton steps solve g(t)=(B−p)·B′=0 with g′=B′·B′+(B−p)·B″: at most 8 steps, each clamped to
    // [0,1], stopping when g′ is 0 or a step moves less than 1e-12.
    for (int i = 0; i < 8; ++i) {
        const ArtboardPoint diff = bez.pointAt(t) - p;
        const ArtboardPoint d1 = derivative(bez, t);
        const double g = dot(diff, d1);
        const double dg = dot(d1, d1) + dot(diff, secondDerivative(bez, t));
        if (dg == 0.0) break;
        const double next = std::clamp(t - g / dg, 0.0, 1.0);
        if (std::fabs(next - t) < 1e-12) break;
        t = next;
    }
    const ArtboardPoint q = bez.pointAt(t);
    const double d = p | q;
    // The refined point replaces the best sample only if it is closer, so steps that wander off
    // cannot worsen the result.
    if (d < best.distance) best = {t, d, q};
    return best;
}

bool insideOutline(const std::vector<hdi::core::ArtboardSegPoint>& anchors, const ArtboardPoint& p, bool evenOdd) {
    // Fewer than two anchors enclose nothing.
    if (anchors.size() < 2) return false;
    constexpr int kSteps = 16;
    int winding = 0, crossings = 0;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const Bezier seg = segmentOf(anchors, i);
        ArtboardPoint a = seg.startPoint();
        for (int k = 1; k <= kSteps; ++k) {
            const ArtboardPoint b = seg.pointAt(static_cast<double>(k) / kSteps);
            // The half-open test counts a chord end at p's height once, and skips horizontal
            // chords, so b.y−a.y is never 0 below.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) {
                    ++crossings;
                    winding += b.y > a.y ? 1 : -1;
                }
            }
            a = b;
        }
    }
    // Two loops in the same direction around p give winding 2 and crossings 2: non-zero winding
    // counts p as inside, while even-odd counts it as outside.
    return evenOdd ? (crossings % 2) != 0 : winding != 0;
}

}  // namespace host
