// The readers of typed numbers on arbitrary bytes, and the writers on whatever they read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "vx/NumberText.h"

namespace {

constexpr double kUntouched = -1234.5;

[[noreturn]] void fail(const char* what, const std::string& text, double value) {
    std::fprintf(stderr, "invariant broken: %s (value %.17g, text \"%s\")\n", what, value, text.c_str());
    std::abort();
}

void check(bool ok, const char* what, const std::string& text, double value) {
    if (!ok) fail(what, text, value);
}

bool sameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

void checkWriters(double value, short decimals) {
    const std::string fraction = vx::formatAsFraction(value);
    check(!fraction.empty(), "formatAsFraction gave an empty text", fraction, value);
    check(fraction.back() != '.', "formatAsFraction ends in a point", fraction, value);

    // What the panel shows must read back: the dashed form as its whole part, anything else as
    // the value to the five decimals shown.
    double read = kUntouched;
    check(vx::fractionValue(fraction, read), "fractionValue refused formatAsFraction's text", fraction, value);
    if (!(value > 0.0)) {
        check(fraction == "0", "a value that is not positive did not give 0", fraction, value);
    } else if (std::isinf(value)) {
        check(read == value, "infinity did not read back", fraction, value);
    } else if (fraction.find('-') != std::string::npos) {
        double whole = 0.0;
        std::modf(value, &whole);
        check(read == whole, "dashed text did not read back as its whole part", fraction, value);
    } else {
        const double tolerance = 5.0001e-6 + std::fabs(value) * 4 * std::numeric_limits<double>::epsilon();
        check(std::fabs(read - value) <= tolerance, "fraction text does not read back", fraction, value);
    }

    const std::string plain = vx::formatNumber(value, -1);
    check(!plain.empty(), "formatNumber gave an empty text", plain, value);
    double scanned = kUntouched;
    check(vx::scanNumber(plain, scanned), "formatNumber's text does not scan", plain, value);
    if (std::isfinite(value)) {
        // Six significant digits, and the parse rounds to the nearest double (subnormals too).
        const double tolerance = std::fabs(value) * 5.0001e-6 + std::numeric_limits<double>::denorm_min();
        check(std::fabs(scanned - value) <= tolerance, "formatNumber's text does not read back", plain, value);
    } else {
        check(sameValue(scanned, value), "a value that is no number did not read back", plain, value);
    }

    const std::string fixed = vx::formatNumber(value, decimals);
    check(vx::formatPoints(value, decimals) == fixed, "formatPoints differs from formatNumber", fixed, value);
    if (std::isfinite(value) && decimals >= 0) {
        const int shown = decimals > 8 ? 8 : decimals;
        const std::size_t point = fixed.find('.');
        const std::size_t digits = point == std::string::npos ? 0 : fixed.size() - point - 1;
        check(digits == static_cast<std::size_t>(shown), "fixed text has the wrong number of decimals", fixed, value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the decimals for the fixed form; the rest is the typed text.
    const short decimals = size > 0 ? static_cast<short>(static_cast<int>(data[0] % 12) - 2) : -1;
    const std::string text = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();

    double fraction = kUntouched;
    const bool fractionRead = vx::fractionValue(text, fraction);
    // Only a zero denominator fails, and a failure leaves the out-value alone.
    if (!fractionRead) {
        check(fraction == kUntouched, "fractionValue wrote on failure", text, fraction);
        check(text.find('/') != std::string::npos, "fractionValue failed without a slash", text, fraction);
    }
    // Without a blank or slash it is plain strtod on the text.
    if (text.find_first_of(" /") == std::string::npos) {
        check(fractionRead && sameValue(fraction, std::strtod(text.c_str(), nullptr)),
              "fractionValue differs from strtod on a plain number", text, fraction);
    }

    double number = kUntouched;
    const bool numberRead = vx::scanNumber(text, number);
    if (!numberRead) check(number == kUntouched, "scanNumber wrote on failure", text, number);

    // The unit never changes the value: scanPoints agrees with scanNumber.
    double points = kUntouched;
    const bool pointsRead = vx::scanPoints(text, points);
    check(pointsRead == numberRead, "scanPoints and scanNumber disagree on reading", text, points);
    check(sameValue(points, number), "scanPoints and scanNumber read different values", text, points);

    if (fractionRead) checkWriters(fraction, decimals);
    if (numberRead) checkWriters(number, decimals);

    (void)vx::trimString(text);
    return 0;
}
