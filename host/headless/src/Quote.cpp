#include "host/Quote.h"

#include <cstdint>

namespace host {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// How a text is escaped: inside a message's quotes, or as a whole line the player prints, whose
// own quotes and backslashes stay as written and whose line breaks read \n.
enum class Escape { Quoted, Line };

// Appends the text escaped, at most limit characters of it; true when all of it fitted.
bool appendEscaped(std::string& out, std::string_view text, std::size_t limit, Escape style = Escape::Quoted) {
    std::size_t characters = 0;
    while (!text.empty()) {
        if (characters++ == limit) return false;
        if (style == Escape::Line && (text.front() == '\n' || text.front() == '\r')) {
            // CR LF is one line break.
            text.remove_prefix(text.size() > 1 && text[0] == '\r' && text[1] == '\n' ? 2 : 1);
            out += "\\n";
            continue;
        }
        char32_t code = 0;
        const std::size_t length = utf8Character(text, code);
        if (length == 0) {
            const auto b = static_cast<unsigned char>(text.front());
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
            text.remove_prefix(1);
            continue;
        }
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            out += "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
        } else if (style == Escape::Quoted && (code == '\\' || code == '"')) {
            out += '\\';
            out += static_cast<char>(code);
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace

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

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, text.size());
    return out;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, text.size(), Escape::Line);
    return out;
}

std::string quoted(std::string_view text, std::size_t limit) {
    std::string out = "\"";
    const bool whole = appendEscaped(out, text, limit);
    out += '"';
    if (!whole) out += "...";
    return out;
}

}  // namespace host
