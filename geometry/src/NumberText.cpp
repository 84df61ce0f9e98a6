#include "vx/NumberText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string_view>

namespace vx {

namespace {

struct FractionRow {
    std::string_view decimals;  // the fraction part at five decimals
    std::string_view text;
};

// Sixteenths, plus the four odd 32nds that layouts use; other 32nds keep their decimals.
// Compared as text so that the five-decimal rounding decides, not a float comparison.
constexpr std::array<FractionRow, 20> kFractionTable{{
    {"0.00000", ""},     {"0.03125", "1/32"},  {"0.06250", "1/16"},  {"0.09375", "3/32"},
    {"0.12500", "1/8"},  {"0.15625", "5/32"},  {"0.18750", "3/16"},  {"0.21875", "7/32"},
    {"0.25000", "1/4"},  {"0.31250", "5/16"},  {"0.37500", "3/8"},   {"0.43750", "7/16"},
    {"0.50000", "1/2"},  {"0.56250", "9/16"},  {"0.62500", "5/8"},   {"0.68750", "11/16"},
    {"0.75000", "3/4"},  {"0.81250", "13/16"}, {"0.87500", "7/8"},   {"0.93750", "15/16"},
}};

std::string fixedText(double value, int decimals) {
    std::ostringstream stream;
    stream << std::fixed << std::setprecision(decimals) << value;
    return stream.str();
}

// strtod from a position of the text; end receives the position where the number ended, which
// is pos itself when nothing could be read. The text's terminator stops it at the end.
double readNumber(const std::string& text, std::size_t pos, std::size_t& end) {
    const char* start = text.c_str() + pos;
    char* stop = nullptr;
    double value = std::strtod(start, &stop);
    end = pos + static_cast<std::size_t>(stop - start);
    return value;
}

char charAt(const std::string& text, std::size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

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

    if (c1 == ' ') {
        std::size_t end2 = 0;
        const double y = readNumber(text, end1 + 1, end2);
        if (charAt(text, end2) == '/') {
            std::size_t end3 = 0;
            const double z = readNumber(text, end2 + 1, end3);
            if (z == 0.0) return false;
            out = x + y / z;
            return true;
        }
        out = x;
        return true;
    }
    if (c1 == '/') {
        std::size_t end2 = 0;
        const double y = readNumber(text, end1 + 1, end2);
        if (y == 0.0) return false;
        out = x / y;
        return true;
    }
    out = x;
    return true;
}

bool scanNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    double value = 0.0;
    if (std::sscanf(text.c_str(), "%lf", &value) != 1) return false;
    out = value;
    return true;
}

bool scanPoints(const std::string& text, double& out) {
    if (text.empty()) return false;
    std::string lower = text;
    // tolower takes an unsigned char value; bytes above 127 would be negative as char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });

    double value = 0.0;
    char p[2] = {};
    char t[2] = {};
    if (std::sscanf(lower.c_str(), "%lf %1[p]%1[t]", &value, p, t) == 3) {
        out = value;
        return true;
    }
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
