// Numbers as the host's files write them (document files, SVG plans): the shortest text that
// reads back as the same number, so that no file spends more digits on a number than it needs.
#pragma once

#include <string>

namespace host {

// Appends the finite value's shortest text that reads back exactly: a whole number without a
// fraction, an exponent (where it is shorter) without its plus sign or leading zeros, negative
// zero as "-0". Any reader of decimal numbers with an exponent reads it (strtod, JSON, SVG).
void appendShortestNumber(std::string& out, double value);

}  // namespace host
