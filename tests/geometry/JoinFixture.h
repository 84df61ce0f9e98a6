// The fixture of the path-joiner tests: helpers to build paths and read them back, the alerts
// shown, and the Line tool's join figures.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "GeometryFixture.h"
#include "hdi/core/Angle.h"
#include "hdi/core/ArtboardSegPoint.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "vxGlobals.h"

namespace join_support {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

// The Line tool's figures: 0.5 point between ends, 90 degrees of turn, 1 degree of alignment.
inline constexpr double kDistance = 0.5;
inline constexpr double kVariance = 90.0;
inline constexpr double kAlign = 1.0;

inline const std::string kTooManyPoints = "Joining paths would create too many points for one path object.";

// Coordinates at the far reaches: as far as a document from a file may hold, where twice as far
// is beyond the largest number, and the largest number itself.
inline constexpr double kFar = 1.7e308;
inline constexpr double kMax = std::numeric_limits<double>::max();

// The point at distance d from the origin in direction degrees (counter-clockwise on screen).
inline ArtboardPoint toward(double degrees, double d) {
    return ArtboardPoint().move(d, hdi::core::Angle(degrees, hdi::core::Angle::DegreesUnits));
}

class JoinTest : public geometry_support::GeometryTest {
protected:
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
    // The document saves, and the text opens again.
    static ::testing::AssertionResult savable(const host::Document& d) {
        std::string text, error;
        if (!host::writeDocumentText(d, text, error)) return ::testing::AssertionFailure() << error;
        if (!host::readDocumentText(text, error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }

    // Every alert of the test so far as "kind: text".
    static std::vector<std::string> alertLog() {
        std::vector<std::string> out;
        for (const auto& a : app().alerts()) {
            const char* kind = a.kind == host::AlertRecord::Error     ? "error"
                               : a.kind == host::AlertRecord::Message ? "message"
                                                                      : "beep";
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
};

}  // namespace join_support
