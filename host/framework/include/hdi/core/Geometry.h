// View-space value types: a point, a size and a rectangle in view pixels, y growing downward.
#pragma once

namespace hdi::core {

struct Point {
    constexpr Point() = default;
    constexpr Point(double px, double py) : x(px), y(py) {}

    double x = 0.0;
    double y = 0.0;
    [[nodiscard]] Point offset(double dx, double dy) const { return {x + dx, y + dy}; }
    bool operator==(const Point&) const = default;
};

struct Size {
    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}

    double width = 0.0;
    double height = 0.0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    constexpr Rect() = default;
    constexpr Rect(const Point& topLeftCorner, const Size& extent) : origin(topLeftCorner), size(extent) {}

    Point origin;  // the top-left corner
    Size size;
    bool contains(const Point& p) const {
        return p.x >= origin.x && p.y >= origin.y && p.x <= origin.x + size.width && p.y <= origin.y + size.height;
    }
    // Corners; the top edge has the smaller y.
    [[nodiscard]] Point topLeft() const { return origin; }
    [[nodiscard]] Point topRight() const { return {origin.x + size.width, origin.y}; }
    [[nodiscard]] Point bottomLeft() const { return {origin.x, origin.y + size.height}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace hdi::core
