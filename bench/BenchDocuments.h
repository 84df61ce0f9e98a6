// Documents the benchmarks measure against.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "host/Application.h"
#include "host/Document.h"

namespace bench {

// The side of the square over which scatteredDocument spreads n paths.
inline double scatterSide(std::int64_t n) {
    return 100.0 * std::sqrt(static_cast<double>(std::max<std::int64_t>(n, 1)));
}

// A fresh host with one document of n two-anchor paths, each 20 points long, scattered over a
// square sized so that the paths cover it about equally thinly whatever n is.
inline host::Document& scatteredDocument(std::int64_t n) {
    auto& app = host::Application::instance();
    app.reset();
    host::Document& doc = app.newDocument("bench");
    std::mt19937 rng(7);
    const double side = scatterSide(n);
    std::uniform_real_distribution<double> pos(0.0, side), dir(0.0, 6.283185307179586);
    for (std::int64_t i = 0; i < n; ++i) {
        const hdi::core::ArtboardPoint a(pos(rng), pos(rng));
        doc.addPath(host::cornerAnchors({a, a.move(20.0, hdi::core::Angle(dir(rng)))}));
    }
    return doc;
}

}  // namespace bench
