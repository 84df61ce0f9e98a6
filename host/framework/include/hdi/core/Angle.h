// An angle, held in radians; counter-clockwise on screen is positive.
#pragma once

namespace hdi::core {

class Angle {
public:
    enum Units { RadiansUnits = 1, DegreesUnits = 2, GradiansUnits = 3, TurnsUnits = 4 };

    constexpr Angle() = default;
    explicit Angle(double value, Units units = RadiansUnits) { setValueInUnits(value, units); }

    static Angle Pi();

    double asRadians() const { return radians_; }
    double asDegrees() const;
    void setValueInUnits(double value, Units units);

    Angle operator+(const Angle& other) const { return fromRadians(radians_ + other.radians_); }
    Angle operator-(const Angle& other) const { return fromRadians(radians_ - other.radians_); }
    Angle operator/(double divisor) const { return fromRadians(radians_ / divisor); }
    Angle& operator+=(const Angle& other) {
        radians_ += other.radians_;
        return *this;
    }
    bool operator==(const Angle& other) const { return radians_ == other.radians_; }
    bool operator!=(const Angle& other) const { return radians_ != other.radians_; }

    // The same direction brought into (-pi, pi].
    Angle rangeNegPiToPi() const;
    // The same direction brought into [0, 2 pi).
    Angle range0To2Pi() const;
    // The absolute difference between two directions, folded into [0, pi].
    Angle delta(const Angle& other) const;
    // True when the two directions differ by strictly less than tol, across the 0 / 2 pi seam too.
    bool equalWithinTol(const Angle& other, const Angle& tol) const;

private:
    static Angle fromRadians(double r) {
        Angle a;
        a.radians_ = r;
        return a;
    }
    double radians_ = 0.0;
};

}  // namespace hdi::core
