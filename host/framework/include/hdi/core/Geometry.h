// View-space value types: a point, a size and a rectangle in view pixels.
#pragma once

namespace hdi::core {

struct Point {
    double x = 0.0;
    double y = 0.0;
    [[nodiscard]] Point offset(double dx, double dy) const { return {x + dx, y + dy}; }
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0.0;
    double height = 0.0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    bool contains(const Point& p) const {
        return p.x >= origin.x && p.y >= origin.y && p.x <= origin.x + size.width &&
               p.y <= origin.y + size.height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace hdi::core
