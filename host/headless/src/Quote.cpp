#include "host/Quote.h"

#include <cstdint>

namespace host {

namespace {

constexpr char kHex[] = "0123456789abcdef";
// The greatest size_t, so the width never runs out and appendEscaped returns true.
constexpr std::size_t kUnbounded = static_cast<std::size_t>(-1);

// How a text is escaped: inside a message's quotes, or as a whole line the player prints, whose
// own quotes and backslashes stay as written and whose line breaks read \n.
enum class Escape { Quoted, Line };

// Appends as much of the text escaped as takes at most width characters; true when all of it
// fitted.
bool appendEscaped(std::string& out, std::string_view text, std::size_t width, Escape style = Escape::Quoted) {
    while (!text.empty()) {
        if (style == Escape::Line && (text.front() == '\n' || text.front() == '\r')) {
            // CR LF is one line break.
            text.remove_prefix(text.size() > 1 && text[0] == '\r' && text[1] == '\n' ? 2 : 1);
            out += "\\n";
            continue;
        }
        char32_t code = 0;
        std::size_t length = utf8Character(text, code);
        char escape[6];
        std::size_t escapeLength = 0;  // none: the character stands as it is
        if (length == 0) {
            const auto b = static_cast<unsigned char>(text.front());
            escape[0] = '\\', escape[1] = 'x', escape[2] = kHex[b >> 4], escape[3] = kHex[b & 0xF];
            escapeLength = 4;
            length = 1;
        } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            escape[0] = '\\', escape[1] = 'u', escape[2] = '0', escape[3] = '0';
            escape[4] = kHex[code >> 4], escape[5] = kHex[code & 0xF];
            escapeLength = 6;
        } else if (style == Escape::Quoted && (code == '\\' || code == '"')) {
            escape[0] = '\\', escape[1] = static_cast<char>(code);
            escapeLength = 2;
        }
        // Width counts characters shown, not bytes, so a four-byte character costs 1. An escape is
        // never split, so a cut falls before the whole escape.
        const std::size_t shown = escapeLength ? escapeLength : 1;
        if (shown > width) return false;
        width -= shown;
        if (escapeLength) out.append(escape, escapeLength);
        else out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace

// Returns the byte length of the valid character at the front, or 0. The text must be non-empty,
// as each caller checks. Leads C0 and C1 are refused because they could only encode values below
// 0x80. For é as C3 A9, the code is 0x03, then (0x03 << 6) | 0x29 = 0xE9, with length 2.
std::size_t utf8Character(std::string_view text, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

bool isUtf8(std::string_view text) {
    char32_t code = 0;
    for (std::size_t length = 0; !text.empty(); text.remove_prefix(length))
        if ((length = utf8Character(text, code)) == 0) return false;
    return true;
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, kUnbounded);
    return out;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, kUnbounded, Escape::Line);
    return out;
}

// With width 4, the text abc" gives "abc"... because a, b and c take 3 and the escaped quote needs
// 2 of the 1 left.
std::string quoted(std::string_view text, std::size_t width) {
    std::string out = "\"";
    const bool whole = appendEscaped(out, text, width);
    out += '"';
    if (!whole) out += "...";
    return out;
}

}  // namespace host
