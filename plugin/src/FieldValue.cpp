#include "panel/FieldValue.h"

#include <cstddef>

#include "vx/NumberText.h"

namespace panel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Where the dash of "W-N..." lies: after optional white space and the digits of a whole number,
// and followed at once by a digit. npos when the text has no such dash.
std::size_t mixedNumberDash(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    const std::size_t digits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == digits || i + 1 >= text.size() || text[i] != '-' || !isDigit(text[i + 1])) return std::string::npos;
    return i;
}

}  // namespace

bool fieldValue(const std::string& text, double& out) {
    // The dashed form is the blank-separated one the reader knows, written as the panel shows it.
    const std::size_t dash = mixedNumberDash(text);
    if (dash == std::string::npos) return vx::fractionValue(text, out);
    std::string blanked = text;
    blanked[dash] = ' ';
    return vx::fractionValue(blanked, out);
}

}  // namespace panel
