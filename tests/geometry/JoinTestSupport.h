// A fixture for the path-joiner tests: a fresh host, document and drag-state record per test,
// with helpers to build paths and read them back.
#pragma once

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "hdi/core/ArtboardSegPoint.h"
#include "host/Application.h"
#include "host/Document.h"
#include "vxGlobals.h"

namespace hdi::core {
// So failing comparisons print anchors readably.
inline void PrintTo(const ArtboardSegPoint& s, std::ostream* os) {
    *os << "{(" << s.p.x << ", " << s.p.y << ") in (" << s.in.x << ", " << s.in.y << ") out (" << s.out.x << ", "
        << s.out.y << ")" << (s.corner ? " corner" : " smooth") << "}";
}
}  // namespace hdi::core

namespace join_tests {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

// The Line tool's figures: 0.5 point between ends, 90 degrees of turn, 1 degree of alignment.
inline constexpr double kDistance = 0.5;
inline constexpr double kVariance = 90.0;
inline constexpr double kAlign = 1.0;

inline const std::string kTooManyPoints = "Joining paths would create too many points for one path object.";

class JoinTest : public testing_support::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        vxg = vxGlobals();
    }
    void TearDown() override {
        vxg = vxGlobals();  // its handles name art of a document about to close
        HostTest::TearDown();
    }

    ArtObject* path(const std::vector<ArtboardSegPoint>& anchors, bool closed = false) {
        return doc->addPath(anchors, closed);
    }
    static const std::vector<ArtboardSegPoint>& anchorsOf(const ArtObject* art) { return art->segs(); }
    static std::vector<ArtboardPoint> pointsOf(const ArtObject* art) {
        std::vector<ArtboardPoint> out;
        for (const auto& s : art->segs()) out.push_back(s.p);
        return out;
    }
    static bool alive(const ArtObject* art) { return host::isLiveArt(art); }

    // Every alert of the test so far as "kind: text".
    static std::vector<std::string> alertLog() {
        std::vector<std::string> out;
        for (const auto& a : app().alerts()) {
            const char* kind = a.kind == host::AlertRecord::Error ? "error" : a.kind == host::AlertRecord::Message ? "message" : "beep";
            out.push_back(std::string(kind) + ": " + a.text);
        }
        return out;
    }

    // Corner anchors k = first .. first + n - 1 of an endless zigzag (2k, k mod 2): neighbouring
    // segments turn by about 53 degrees, so no joint inside it or at its continuation is collinear.
    static std::vector<ArtboardSegPoint> zigzag(int n, int first = 0) {
        std::vector<ArtboardPoint> points;
        points.reserve(static_cast<std::size_t>(n));
        for (int k = first; k < first + n; ++k) points.emplace_back(2.0 * k, k % 2 != 0 ? 1.0 : 0.0);
        return host::cornerAnchors(points);
    }

    // An anchor with handles given relative to it.
    static ArtboardSegPoint smooth(ArtboardPoint p, ArtboardPoint inOffset, ArtboardPoint outOffset) {
        return ArtboardSegPoint(p, p + inOffset, p + outOffset, false);
    }
};

}  // namespace join_tests
