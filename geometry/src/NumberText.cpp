#include "vx/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

namespace vx {

namespace {

struct FractionRow {
    std::string_view decimals;  // the fraction part at five decimals
    std::string_view text;
};

// Sixteenths, plus the four odd 32nds that layouts use; other 32nds keep their decimals.
// Compared as text so that the five-decimal rounding decides, not a float comparison.
constexpr std::array<FractionRow, 20> kFractionTable{{
    {"0.00000", ""},      {"0.03125", "1/32"}, {"0.06250", "1/16"},  {"0.09375", "3/32"}, {"0.12500", "1/8"},
    {"0.15625", "5/32"},  {"0.18750", "3/16"}, {"0.21875", "7/32"},  {"0.25000", "1/4"},  {"0.31250", "5/16"},
    {"0.37500", "3/8"},   {"0.43750", "7/16"}, {"0.50000", "1/2"},   {"0.56250", "9/16"}, {"0.62500", "5/8"},
    {"0.68750", "11/16"}, {"0.75000", "3/4"},  {"0.81250", "13/16"}, {"0.87500", "7/8"},  {"0.93750", "15/16"},
}};

std::string fixedText(double value, int decimals) {
    std::ostringstream stream;
    stream << std::fixed << std::setprecision(decimals) << value;
    return stream.str();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The white space that strtod and scanf skip before a number in the C locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Where a run of decimal digits from pos ends.
std::size_t skipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return pos;
}

// The value of decimal digits with an optional point and exponent that do not fit a double:
// infinity when the number is too large, zero when it is too small, as strtod gives them.
double outOfRange(std::string_view mantissa, std::string_view exponent) {
    // The power of ten of the leading non-zero digit, plus one; the number is too large when it
    // is positive (a double ends near 1e308 and begins near 1e-324, so nothing in between is out
    // of range).
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0.0;
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    long long magnitude =
        first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);

    long long power = 0;
    const bool negativePower = !exponent.empty() && exponent.front() == '-';
    for (char c : exponent) {
        // Far beyond any double either way; stop before the count itself could overflow.
        if (isDigit(c) && power < 1'000'000'000) power = power * 10 + (c - '0');
    }
    magnitude += negativePower ? -power : power;
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// A decimal number from pos, read as strtod reads one in the C locale but nothing else: leading
// white space, an optional sign, digits with an optional point, an optional exponent. Words such
// as "inf" and "nan" and hexadecimal numbers are no number here, and the global locale's decimal
// point plays no part. end receives where the number ended, pos itself when there is none (and
// the value is then 0).
double readNumber(std::string_view text, std::size_t pos, std::size_t& end) {
    end = pos;
    std::size_t i = pos;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    const std::size_t mantissaStart = i;
    i = skipDigits(text, i);
    std::size_t digits = i - mantissaStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = i + 1;
        i = skipDigits(text, fraction);
        digits += i - fraction;
    }
    if (digits == 0) return 0.0;
    const std::size_t mantissaEnd = i;

    // An exponent counts only with at least one digit; "1e" and "1e+" read as 1.
    std::size_t exponentStart = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            exponentStart = i + 1;
            i = skipDigits(text, j);
        }
    }
    end = i;

    double value = 0.0;
    const char* first = text.data() + mantissaStart;
    const auto result = std::from_chars(first, text.data() + i, value);
    if (result.ec == std::errc::result_out_of_range) {
        value = outOfRange(text.substr(mantissaStart, mantissaEnd - mantissaStart),
                           text.substr(exponentStart, i - exponentStart));
    }
    return negative ? -value : value;
}

char charAt(std::string_view text, std::size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

}  // namespace

std::string formatNumber(double value, short decimals) {
    std::stringstream stream;
    if (decimals >= 0) stream << std::fixed << std::setprecision(std::min<int>(decimals, 8));
    stream << value;
    return stream.str();
}

std::string formatPoints(double value, short decimals) { return formatNumber(value, decimals); }

std::string formatAsFraction(double value) {
    if (!(value > 0.0)) return "0";
    if (std::isinf(value)) return formatNumber(value, -1);

    double whole = 0.0;
    double part = value;
    if (value >= 1.0) part = std::modf(value, &whole);

    std::string fraction = fixedText(part, 5);
    // A fraction part of 0.999995 or more rounds up to a whole unit: carry it, so 5.999999
    // shows as 6 rather than "5-1.".
    if (fraction == "1.00000") {
        whole += 1.0;
        fraction = "0.00000";
    }
    for (const FractionRow& row : kFractionTable) {
        if (fraction == row.decimals) {
            fraction = row.text;
            break;
        }
    }
    fraction = trimString(fraction);

    if (whole >= 1.0) {
        std::string wholeText = fixedText(whole, 0);
        if (!fraction.empty() && fraction.front() == '0') return wholeText + fraction.substr(1);
        if (!fraction.empty()) return wholeText + "-" + fraction;
        return wholeText;
    }
    // Positive but below what five decimals show: the same text as zero rather than nothing.
    if (fraction.empty()) return "0";
    return fraction;
}

bool fractionValue(const std::string& text, double& out) {
    std::size_t end1 = 0;
    const double x = readNumber(text, 0, end1);
    const char c1 = charAt(text, end1);

    double value = x;
    if (c1 == ' ') {
        std::size_t end2 = 0;
        const double y = readNumber(text, end1 + 1, end2);
        if (charAt(text, end2) == '/') {
            std::size_t end3 = 0;
            const double z = readNumber(text, end2 + 1, end3);
            if (z == 0.0) return false;
            value = x + y / z;
        }
    } else if (c1 == '/') {
        std::size_t end2 = 0;
        const double y = readNumber(text, end1 + 1, end2);
        if (y == 0.0) return false;
        value = x / y;
    }
    // Exponents too large for a double can meet as infinity over infinity, or infinity less
    // infinity. That is no value at all, and one that every range test would let through.
    if (std::isnan(value)) return false;
    out = value;
    return true;
}

bool scanNumber(const std::string& text, double& out) {
    std::size_t end = 0;
    const double value = readNumber(text, 0, end);
    if (end == 0) return false;
    out = value;
    return true;
}

bool scanPoints(const std::string& text, double& out) {
    // The unit "pt" may follow in any letter case, but it never changes the value: with or
    // without it, what is read is the text's leading number.
    return scanNumber(text, out);
}

std::string formatAIHandle(ArtObject* handle) {
    std::stringstream stream;
    stream << std::fixed << std::setprecision(0) << static_cast<const void*>(handle);
    return stream.str();
}

std::string strReplace(std::string text, std::string search, std::string replacement) {
    if (search.empty()) return text;
    std::size_t pos = text.find(search);
    while (pos != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        pos = text.find(search, pos + replacement.size());
    }
    return text;
}

std::string trimString(std::string text) {
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    return text;
}

}  // namespace vx
