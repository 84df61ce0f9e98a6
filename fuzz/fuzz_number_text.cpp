// The readers of typed numbers on arbitrary bytes, and the writers on whatever they read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "vx/NumberText.h"

namespace {

constexpr double kUntouched = -1234.5;

// What a C library would read as a number but the readers must not: its words for infinity and
// no-number, and hexadecimal.
constexpr const char* kForeignNumbers[] = {"inf", "INF", "Infinity", "nan", "NaN(1)", "0x", "0X1p", "0x1.8p1"};
constexpr const char* kSigns[] = {"", "-", "+", " ", "\t-"};

[[noreturn]] void fail(const char* what, const std::string& text, double value) {
    std::fprintf(stderr, "invariant broken: %s (value %.17g, text \"%s\")\n", what, value, text.c_str());
    std::abort();
}

void check(bool ok, const char* what, const std::string& text, double value) {
    if (!ok) fail(what, text, value);
}

// strtod reads only decimal numbers from a text without these letters (no "inf", "nan" or "0x").
bool strtodReadsDecimalOnly(std::string_view text) { return text.find_first_of("xXiInN") == std::string_view::npos; }

void checkWriters(double value, short decimals) {
    const std::string fraction = vx::formatAsFraction(value);
    check(!fraction.empty(), "formatAsFraction gave an empty text", fraction, value);
    check(fraction.back() != '.', "formatAsFraction ends in a point", fraction, value);

    // What the panel shows must read back: the dashed form as its whole part, anything else as
    // the value to the five decimals shown. Infinity shows as a word, which is no number.
    double read = kUntouched;
    check(vx::fractionValue(fraction, read), "fractionValue refused formatAsFraction's text", fraction, value);
    if (!(value > 0.0)) {
        check(fraction == "0", "a value that is not positive did not give 0", fraction, value);
    } else if (std::isinf(value)) {
        check(read == 0.0, "infinity's text read as a number", fraction, value);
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
    const bool plainRead = vx::scanNumber(plain, scanned);
    if (std::isfinite(value)) {
        check(plainRead, "formatNumber's text does not scan", plain, value);
        // Six significant digits, and the parse rounds to the nearest double (subnormals too).
        const double tolerance = std::fabs(value) * 5.0001e-6 + std::numeric_limits<double>::denorm_min();
        check(std::fabs(scanned - value) <= tolerance, "formatNumber's text does not read back", plain, value);
    } else {
        check(!plainRead && scanned == kUntouched, "infinity's text scanned as a number", plain, value);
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

// A foreign number at the start of the text, after an optional sign or blank, reads as nothing:
// 0 for the fraction reader ("0x" gives its leading 0), no number for the scanner; as a
// denominator it is a zero one.
void checkForeignNumbers(const std::string& rest) {
    for (const char* word : kForeignNumbers) {
        const bool hex = word[0] == '0';
        for (const char* sign : kSigns) {
            const std::string text = std::string(sign) + word + rest;
            double value = kUntouched;
            check(vx::fractionValue(text, value) && value == 0.0, "fractionValue read a foreign number", text, value);
            value = kUntouched;
            const bool scanned = vx::scanNumber(text, value);
            check(hex ? scanned && value == 0.0 : !scanned && value == kUntouched, "scanNumber read a foreign number",
                  text, value);
        }
        for (const char* lead : {"1/", "6 1/", "-3 5/"}) {
            const std::string text = std::string(lead) + word + rest;
            double value = kUntouched;
            check(!vx::fractionValue(text, value) && value == kUntouched, "a foreign denominator was read", text,
                  value);
        }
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
    check(!std::isnan(fraction), "fractionValue gave no number", text, fraction);

    double number = kUntouched;
    const bool numberRead = vx::scanNumber(text, number);
    if (!numberRead) check(number == kUntouched, "scanNumber wrote on failure", text, number);
    check(!std::isnan(number), "scanNumber gave no number", text, number);

    // Where the C library can only read a decimal number, both readers read what it reads: plain
    // strtod for the fraction reader on a text without a blank or slash, and for the scanner the
    // leading number, present or not.
    if (strtodReadsDecimalOnly(text)) {
        const char* start = text.c_str();
        char* stop = nullptr;
        const double expected = std::strtod(start, &stop);
        if (text.find_first_of(" /") == std::string::npos) {
            check(fractionRead && fraction == expected, "fractionValue differs from strtod on a plain number", text,
                  fraction);
        }
        check(numberRead == (stop != start), "scanNumber and strtod disagree on reading", text, number);
        if (numberRead) check(number == expected, "scanNumber differs from strtod", text, number);
    }

    // The unit never changes the value: scanPoints agrees with scanNumber.
    double points = kUntouched;
    const bool pointsRead = vx::scanPoints(text, points);
    check(pointsRead == numberRead, "scanPoints and scanNumber disagree on reading", text, points);
    check(points == number, "scanPoints and scanNumber read different values", text, points);

    checkForeignNumbers(text);

    if (fractionRead) checkWriters(fraction, decimals);
    if (numberRead) checkWriters(number, decimals);

    (void)vx::trimString(text);
    return 0;
}
