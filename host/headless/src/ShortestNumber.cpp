/*
 * Writes std::to_chars's shortest round-trip text of a double, then trims its exponent in place
 * before appending it.
 */
#include "ShortestNumber.h"

#include <charconv>
#include <cstring>

namespace host {

void appendShortestNumber(std::string& out, double value) {
    // The longest such text is 24 characters ("-2.2250738585072014e-308").
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // 1e+05 becomes 1e5 and 1e-07 becomes 1e-7: the plus sign and the leading zeros go, but the
    // last digit always stays.
    if (char* e = static_cast<char*>(std::memchr(buffer, 'e', static_cast<std::size_t>(end - buffer)))) {
        char* to = e + 1;
        const char* from = to;
        if (*from == '+') ++from;
        else if (*from == '-') *to++ = *from++;
        while (*from == '0' && from + 1 < end) ++from;
        const auto digits = static_cast<std::size_t>(end - from);
        std::memmove(to, from, digits);
        end = to + digits;
    }
    out.append(buffer, end);
}

}  // namespace host
