// Path style: fill and stroke, with colours, widths and dashes.
#pragma once

#include <vector>

namespace hdi::core {

// A paint colour. A gray level is ink coverage: 0 is white, 1 is black.
class ArtColor {
public:
    enum Kind { NoKind = 0, GrayKind = 1, RGBKind = 2 };

    ArtColor() = default;
    explicit ArtColor(double grayLevel) : kind_(GrayKind), gray_(grayLevel) {}
    static ArtColor rgb(double r, double g, double b);

    Kind kind() const { return kind_; }
    double gray() const { return gray_; }
    double red() const { return r_; }
    double green() const { return g_; }
    double blue() const { return b_; }

    bool operator==(const ArtColor&) const = default;

private:
    Kind kind_ = NoKind;
    double gray_ = 0.0;
    double r_ = 0.0, g_ = 0.0, b_ = 0.0;
};

// Dash lengths in points, alternately on and off; empty for a solid line.
struct DashStyle {
    std::vector<double> values;
    double offset = 0.0;
    bool operator==(const DashStyle&) const = default;
};

struct FillStyle {
    ArtColor color;
    bool overprint = false;
    bool operator==(const FillStyle&) const = default;
};

enum StrokeCap { ButtCap = 0, RoundCap = 1, ProjectingCap = 2 };
enum StrokeJoin { MiterJoin = 0, RoundJoin = 1, BevelJoin = 2 };

struct StrokeStyle {
    ArtColor color;
    bool overprint = false;
    double width = 1.0;
    DashStyle dash;
    StrokeCap cap = ButtCap;
    StrokeJoin join = MiterJoin;
    double miterLimit = 0.0;
    bool operator==(const StrokeStyle&) const = default;
};

struct PathStyle {
    bool fillVisible = false;
    FillStyle fill;
    bool strokeVisible = false;
    StrokeStyle stroke;
    bool evenOdd = false;
    double resolution = 800.0;
    bool operator==(const PathStyle&) const = default;
};

}  // namespace hdi::core
