// Numbers as the user sees and types them: plain decimals for annotations and dialogs, whole
// numbers with 1/32-inch fractions for the panel's settings, and the readers for both.
#pragma once

#include <string>

#include "hdi/core/Types.h"

namespace vx {

// The value as a standard stream writes it: the default form (six significant digits) when
// decimals is negative, else fixed with min(decimals, 8) decimals.
std::string formatNumber(double value, short decimals);
// The same text as formatNumber; kept as its own name for lengths in points.
std::string formatPoints(double value, short decimals);

// A whole number and a fraction of sixteenths (or 1/32, 3/32, 5/32, 7/32): 6.5 gives "6-1/2",
// 0.25 gives "1/4"; a fraction part with no such form keeps its decimals (6.1 gives "6.1").
// Values that are not positive (NaN included) give "0", as do positive values too small to show;
// positive infinity gives "inf".
std::string formatAsFraction(double value);

// The readers take decimal numbers only, whatever the locale: an optional sign, digits with an
// optional point ("."), an optional exponent. "inf", "nan" and hexadecimal are no number; an
// exponent too large for a double gives infinity.

// Reads a number, a fraction "3/4" or a mixed number "6 1/2" (a blank between whole and
// fraction). False for a zero denominator, a missing one included, and for a quotient of two
// infinities (or a sum of opposite ones), which is no value; a text that does not begin with a
// number reads as 0. out is written only when the result is true.
bool fractionValue(const std::string& text, double& out);
// The text's leading number (leading white space allowed); false for none. out is written only
// when the result is true.
bool scanNumber(const std::string& text, double& out);
// A length with an optional unit "pt" in any letter case; the unit does not change the value.
bool scanPoints(const std::string& text, double& out);

// The host handle as a hexadecimal address, for diagnostics.
std::string formatAIHandle(ArtObject* handle);

// Every occurrence of search replaced, left to right; replaced text is not searched again.
// An empty search finds nothing, so the text comes back unchanged.
std::string strReplace(std::string text, std::string search, std::string replacement);
// Trailing '0' characters removed while more than one character is left ("2.500" gives "2.5",
// "2.000" gives "2."). A point is never removed.
std::string trimString(std::string text);

}  // namespace vx
