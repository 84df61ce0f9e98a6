// A colour of what the plug-in draws over the view (annotations): red, green, blue and alpha,
// each from 0 to 1.
#pragma once

namespace hdi::core {

struct Color {
    constexpr Color() = default;
    constexpr Color(double red, double green, double blue, double alpha = 1.0) : r(red), g(green), b(blue), a(alpha) {}

    static const Color red;

    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
    bool operator==(const Color&) const = default;
};

}  // namespace hdi::core
