#include "host/JsonEvents.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "host/Quote.h"

namespace host {

namespace {

using Json = nlohmann::json;

enum class Token : std::uint8_t {
    Uninitialized,
    True,
    False,
    Null,
    String,
    Unsigned,
    Integer,
    Float,
    BeginArray,
    BeginObject,
    EndArray,
    EndObject,
    NameSeparator,
    ValueSeparator,
    Error,
    EndOfInput,
    LiteralOrValue
};

// The names nlohmann's messages give, so that a syntax error names what it met and expected in
// the same words. The rest of a refusal reads as nlohmann's too, but for what would not be safe
// to print or short there: a quoted excerpt is escaped and cut short, a control character is
// named by its code alone, an overflow is a parse error of its own, and a NUL byte is met as a
// fault, not as the end of the text.
const char* tokenName(Token t) {
    switch (t) {
        case Token::Uninitialized: return "<uninitialized>";
        case Token::True: return "true literal";
        case Token::False: return "false literal";
        case Token::Null: return "null literal";
        case Token::String: return "string literal";
        case Token::Unsigned:
        case Token::Integer:
        case Token::Float: return "number literal";
        case Token::BeginArray: return "'['";
        case Token::BeginObject: return "'{'";
        case Token::EndArray: return "']'";
        case Token::EndObject: return "'}'";
        case Token::NameSeparator: return "':'";
        case Token::ValueSeparator: return "','";
        case Token::Error: return "<parse error>";
        case Token::EndOfInput: return "end of input";
        case Token::LiteralOrValue: return "'[', '{', or a literal";
    }
    return "unknown token";
}

// The bytes a string holds as they are written: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The most bytes of a faulty token a message quotes: its last ones, where the fault is.
constexpr std::size_t kExcerptBytes = 40;

constexpr const char* kBadBom = "invalid BOM; must be 0xEF 0xBB 0xBF if given";
constexpr const char* kBadUtf8 = "invalid string: ill-formed UTF-8 byte";
constexpr const char* kBadHex = "invalid string: '\\u' must be followed by 4 hex digits";
constexpr const char* kBadEscape = "invalid string: forbidden character after backslash";
constexpr const char* kLoneHigh = "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
constexpr const char* kLoneLow = "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF";

// Whether a decimal number too large or too small for a double (std::from_chars says only that
// it is out of range) is too large: it is when it is at least 1. Its magnitude is found from the
// place of its first significant digit and its exponent, which may be of any length.
bool beyondLargest(const char* first, const char* last) {
    const char* d = first + (*first == '-');
    std::int64_t scale = 0;  // the number is 0.d... times ten to this, d its first significant digit
    bool significant = false;
    for (; d != last && isDigit(*d); ++d) {
        if (significant) ++scale;
        else if (*d != '0') significant = true, scale = 1;
    }
    if (d != last && *d == '.') {
        for (++d; d != last && isDigit(*d); ++d) {
            if (significant) continue;
            if (*d == '0') --scale;
            else significant = true;
        }
    }
    std::int64_t exponent = 0;
    if (d != last && (*d == 'e' || *d == 'E')) {
        ++d;
        const bool negative = d != last && *d == '-';
        if (d != last && (*d == '-' || *d == '+')) ++d;
        constexpr std::int64_t kFarBeyond = std::int64_t{1} << 50;  // beyond any scale a text can have
        for (; d != last && isDigit(*d); ++d) {
            if (exponent < kFarBeyond) exponent = exponent * 10 + (*d - '0');
        }
        if (negative) exponent = -exponent;
    }
    return significant && scale + exponent > 0;
}

class Parser {
public:
    Parser(std::string_view text, JsonHandler& handler)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), handler_(handler) {}

    bool run();
    // Whether reading ended at a fault of the text, not at the handler's answer.
    bool faulted() const { return faulted_; }
    // Where the reading is: the last byte of the token read.
    JsonPlace place() const {
        const nlohmann::detail::position_t position = positionOf(read_);
        return {position.lines_read + 1, position.chars_read_current_line};
    }

private:
    // The tokens.
    Token scan();
    Token scanToken();
    Token scanLiteral(std::string_view word, Token token);
    Token scanString();
    bool scanEscape();
    bool scanUnicode();
    bool scanHex(unsigned& code);
    bool scanUtf8();
    Token scanNumber();
    Token fail(const char* at, std::string message);
    bool refuse(const char* at, std::string message) {
        fail(at, std::move(message));
        return false;
    }

    // The values.
    bool member();
    bool endOfText();
    bool syntaxError(Token expected, const char* context);
    bool report(std::size_t read, const std::string& what, std::string_view token) {
        return report(positionOf(read), what, token);
    }
    bool report(const nlohmann::detail::position_t& position, const std::string& what, std::string_view token);
    bool reportQuoting(std::size_t read, std::string what, std::string_view quote, std::string_view after = {});
    nlohmann::detail::position_t positionOf(std::size_t read) const;
    std::string_view excerpt() const;

    const char* const begin_;
    const char* p_;
    const char* const end_;
    JsonHandler& handler_;
    bool started_ = false;
    bool faulted_ = false;
    Token token_ = Token::Uninitialized;
    const char* tokenStart_ = nullptr;
    // Bytes read to the end of the token or to its fault, as nlohmann counts them: the end of
    // the text counts as one byte more.
    std::size_t read_ = 0;
    std::string fault_;
    // The string just read, or a fractional number's text: one buffer for all of them.
    std::string buffer_;
    std::int64_t integer_ = 0;
    std::uint64_t unsigned_ = 0;
    double float_ = 0;
};

bool Parser::run() {
    // For each container open around the value: true for an array.
    std::vector<bool> open;
    scan();
    bool closed = false;  // a container has just ended: what holds it decides what comes next
    for (;;) {
        if (!closed) {
            switch (token_) {
                case Token::BeginObject:
                    if (!handler_.start_object(static_cast<std::size_t>(-1))) return false;
                    if (scan() == Token::EndObject) {
                        if (!handler_.end_object()) return false;
                        break;
                    }
                    if (!member()) return false;
                    open.push_back(false);
                    scan();
                    continue;
                case Token::BeginArray:
                    if (!handler_.start_array(static_cast<std::size_t>(-1))) return false;
                    if (scan() == Token::EndArray) {
                        if (!handler_.end_array()) return false;
                        break;
                    }
                    open.push_back(true);
                    continue;
                case Token::Float:
                    if (!std::isfinite(float_)) {
                        const std::string_view number(tokenStart_, static_cast<std::size_t>(p_ - tokenStart_));
                        return reportQuoting(read_, "number overflow parsing ", number);
                    }
                    buffer_.assign(tokenStart_, p_);
                    if (!handler_.number_float(float_, buffer_)) return false;
                    break;
                case Token::Integer:
                    if (!handler_.number_integer(integer_)) return false;
                    break;
                case Token::Unsigned:
                    if (!handler_.number_unsigned(unsigned_)) return false;
                    break;
                case Token::String:
                    if (!handler_.string(buffer_)) return false;
                    break;
                case Token::True:
                case Token::False:
                    if (!handler_.boolean(token_ == Token::True)) return false;
                    break;
                case Token::Null:
                    if (!handler_.null()) return false;
                    break;
                case Token::Error: return syntaxError(Token::Uninitialized, "value");
                default: return syntaxError(Token::LiteralOrValue, "value");
            }
        }
        closed = false;
        if (open.empty()) return endOfText();
        if (open.back()) {
            if (scan() == Token::ValueSeparator) {
                scan();
                continue;
            }
            if (token_ != Token::EndArray) return syntaxError(Token::EndArray, "array");
            if (!handler_.end_array()) return false;
        } else {
            if (scan() == Token::ValueSeparator) {
                scan();
                if (!member()) return false;
                scan();
                continue;
            }
            if (token_ != Token::EndObject) return syntaxError(Token::EndObject, "object");
            if (!handler_.end_object()) return false;
        }
        open.pop_back();
        closed = true;
    }
}

// An object's key, read, and the colon after it.
bool Parser::member() {
    if (token_ != Token::String) return syntaxError(Token::String, "object key");
    if (!handler_.key(buffer_)) return false;
    if (scan() != Token::NameSeparator) return syntaxError(Token::NameSeparator, "object separator");
    return true;
}

// Only white space may follow the value: a NUL byte ends nothing.
bool Parser::endOfText() {
    while (p_ != end_ && isSpace(*p_)) ++p_;
    if (p_ == end_) return true;
    const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    return reportQuoting(static_cast<std::size_t>(p_ - begin_) + 1, "text follows the document: ", rest);
}

// As nlohmann words it: "syntax error while parsing CONTEXT - WHAT; expected TOKEN".
bool Parser::syntaxError(Token expected, const char* context) {
    std::string what = "syntax error while parsing ";
    what += context;
    what += " - ";
    const std::string after = expected == Token::Uninitialized ? "" : std::string("; expected ") + tokenName(expected);
    if (token_ == Token::Error) {
        const std::string_view read = excerpt();
        what += fault_ + "; last read: ";
        if (read.data() != tokenStart_) what += "...";
        return reportQuoting(read_, std::move(what), read, after);
    }
    what += "unexpected ";
    what += tokenName(token_);
    return report(read_, what + after, excerpt());
}

bool Parser::report(const nlohmann::detail::position_t& position, const std::string& what, std::string_view token) {
    faulted_ = true;
    const Json::parse_error e = Json::parse_error::create(101, position, what, nullptr);
    handler_.parse_error(position.chars_read_total, std::string(token), e);
    return false;
}

// A refusal that quotes the text between what and after: the quote takes only the room that they
// and the line and column leave, so that the message keeps its length however far into the
// text the fault lies. The handler is given the quote's first bytes as the token.
bool Parser::reportQuoting(std::size_t read, std::string what, std::string_view quote, std::string_view after) {
    const nlohmann::detail::position_t position = positionOf(read);
    // As the library words it before what: "parse error at line L, column C: ".
    const std::size_t place = std::string_view("parse error at line , column : ").size() +
                              std::to_string(position.lines_read + 1).size() +
                              std::to_string(position.chars_read_current_line).size();
    // The words are ASCII, a character a byte; the quote takes two quotation marks and, when cut, "...".
    const std::size_t taken = place + what.size() + after.size() + 5;
    const std::size_t room = taken < kMaxJsonFaultCharacters ? kMaxJsonFaultCharacters - taken : 0;
    what += quoted(quote, std::min(room, kQuotedCharacters));
    what += after;
    return report(position, what, quote.substr(0, kExcerptBytes));
}

// The line and column nlohmann gives after reading so many bytes.
nlohmann::detail::position_t Parser::positionOf(std::size_t read) const {
    const char* const stop = begin_ + std::min(read, static_cast<std::size_t>(end_ - begin_));
    const char* line = begin_;
    std::size_t lines = 0;
    // An empty view may point nowhere, and memchr takes no null pointer, not even for no bytes.
    while (line != stop) {
        const void* feed = std::memchr(line, '\n', static_cast<std::size_t>(stop - line));
        if (!feed) break;
        line = static_cast<const char*>(feed) + 1;
        ++lines;
    }
    nlohmann::detail::position_t position;
    position.chars_read_total = read;
    position.lines_read = lines;
    position.chars_read_current_line = read - static_cast<std::size_t>(line - begin_);
    return position;
}

// The last bytes of the faulty token, up to its fault, starting on a character.
std::string_view Parser::excerpt() const {
    const char* const last = begin_ + std::min(read_, static_cast<std::size_t>(end_ - begin_));
    const char* first = tokenStart_;
    if (static_cast<std::size_t>(last - first) > kExcerptBytes) {
        first = last - kExcerptBytes;
        for (int i = 0; i < 3 && first != last && (static_cast<unsigned char>(*first) & 0xC0) == 0x80; ++i) ++first;
    }
    return {first, static_cast<std::size_t>(last - first)};
}

// --- Tokens: each as nlohmann's lexer reads it, byte by byte, so that a fault is found at the
// same byte.

Token Parser::scan() {
    if (!started_) {
        started_ = true;
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) {
            tokenStart_ = p_;
            if (p_ + 1 == end_ || static_cast<unsigned char>(p_[1]) != 0xBB) return token_ = fail(p_ + 1, kBadBom);
            if (p_ + 2 == end_ || static_cast<unsigned char>(p_[2]) != 0xBF) return token_ = fail(p_ + 2, kBadBom);
            p_ += 3;
        }
    }
    while (p_ != end_ && isSpace(*p_)) ++p_;
    tokenStart_ = p_;
    if (p_ == end_) {
        read_ = static_cast<std::size_t>(end_ - begin_) + 1;
        return token_ = Token::EndOfInput;
    }
    token_ = scanToken();
    if (token_ != Token::Error) read_ = static_cast<std::size_t>(p_ - begin_);
    return token_;
}

Token Parser::scanToken() {
    switch (*p_++) {
        case '[': return Token::BeginArray;
        case ']': return Token::EndArray;
        case '{': return Token::BeginObject;
        case '}': return Token::EndObject;
        case ':': return Token::NameSeparator;
        case ',': return Token::ValueSeparator;
        case 't': return scanLiteral("true", Token::True);
        case 'f': return scanLiteral("false", Token::False);
        case 'n': return scanLiteral("null", Token::Null);
        case '"': return scanString();
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': return scanNumber();
        case '\0': return fail(p_ - 1, "unexpected NUL byte");
        default: return fail(p_ - 1, "invalid literal");
    }
}

// The fault at the byte at (the end of the text: it ended too soon).
Token Parser::fail(const char* at, std::string message) {
    read_ = static_cast<std::size_t>(at - begin_) + 1;
    fault_ = std::move(message);
    return Token::Error;
}

Token Parser::scanLiteral(std::string_view word, Token token) {
    for (std::size_t i = 1; i < word.size(); ++i, ++p_) {
        if (p_ == end_ || *p_ != word[i]) return fail(p_, "invalid literal");
    }
    return token;
}

Token Parser::scanString() {
    buffer_.clear();
    const char* run = p_;  // bytes taken as they are, not yet in the buffer
    for (;;) {
        while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
        if (p_ == end_) return fail(end_, "invalid string: missing closing quote");
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            buffer_.append(run, p_);
            ++p_;
            return Token::String;
        }
        if (c == '\\') {
            buffer_.append(run, p_);
            if (!scanEscape()) return Token::Error;
            run = p_;
        } else if (c < 0x20) {
            char what[80];
            std::snprintf(what, sizeof what, "invalid string: control character U+%04X must be escaped to \\u%04X", c,
                          c);
            return fail(p_, what);
        } else if (!scanUtf8()) {
            return Token::Error;
        }
    }
}

bool Parser::scanEscape() {
    ++p_;
    if (p_ == end_) return refuse(end_, kBadEscape);
    char decoded = 0;
    switch (*p_) {
        case '"':
        case '\\':
        case '/': decoded = *p_; break;
        case 'b': decoded = '\b'; break;
        case 'f': decoded = '\f'; break;
        case 'n': decoded = '\n'; break;
        case 'r': decoded = '\r'; break;
        case 't': decoded = '\t'; break;
        case 'u': return scanUnicode();
        default: return refuse(p_, kBadEscape);
    }
    buffer_ += decoded;
    ++p_;
    return true;
}

// \uXXXX, or a surrogate pair of them, written into the buffer in UTF-8.
bool Parser::scanUnicode() {
    ++p_;
    unsigned code = 0;
    if (!scanHex(code)) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
        if (p_ == end_ || *p_ != '\\') return refuse(p_, kLoneHigh);
        ++p_;
        if (p_ == end_ || *p_ != 'u') return refuse(p_, kLoneHigh);
        ++p_;
        unsigned low = 0;
        if (!scanHex(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return refuse(p_ - 1, kLoneHigh);
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
        return refuse(p_ - 1, kLoneLow);
    }
    if (code < 0x80) {
        buffer_ += static_cast<char>(code);
    } else if (code < 0x800) {
        buffer_ += static_cast<char>(0xC0 | (code >> 6));
        buffer_ += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        buffer_ += static_cast<char>(0xE0 | (code >> 12));
        buffer_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        buffer_ += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        buffer_ += static_cast<char>(0xF0 | (code >> 18));
        buffer_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        buffer_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        buffer_ += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
}

bool Parser::scanHex(unsigned& code) {
    for (int i = 0; i < 4; ++i, ++p_) {
        if (p_ == end_) return refuse(end_, kBadHex);
        const char c = *p_;
        unsigned digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else return refuse(p_, kBadHex);
        code = code << 4 | digit;
    }
    return true;
}

// One UTF-8 character of two to four bytes, as strictly as nlohmann takes it: no overlong form,
// no surrogate, nothing past U+10FFFF. It stays in the run of bytes taken as they are.
bool Parser::scanUtf8() {
    const auto lead = static_cast<unsigned char>(*p_);
    int follow = 0;                         // continuation bytes
    unsigned char low = 0x80, high = 0xBF;  // the range of the first of them
    if (lead >= 0xC2 && lead <= 0xDF) follow = 1;
    else if (lead == 0xE0) follow = 2, low = 0xA0;
    else if (lead == 0xED) follow = 2, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) follow = 2;
    else if (lead == 0xF0) follow = 3, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3) follow = 3;
    else if (lead == 0xF4) follow = 3, high = 0x8F;
    else return refuse(p_, kBadUtf8);
    for (int i = 0; i < follow; ++i) {
        ++p_;
        if (p_ == end_) return refuse(end_, kBadUtf8);
        const auto byte = static_cast<unsigned char>(*p_);
        if (byte < low || byte > high) return refuse(p_, kBadUtf8);
        low = 0x80, high = 0xBF;
    }
    ++p_;
    return true;
}

// A number: a whole one that fits 64 bits as nlohmann gives it (unsigned, or signed when
// negative), any other as the double nearest to it; one beyond the largest double becomes
// infinite, and its value is refused.
Token Parser::scanNumber() {
    const char* d = tokenStart_;
    if (*d == '-') {
        ++d;
        if (d == end_ || !isDigit(*d)) return fail(d, "invalid number; expected digit after '-'");
    }
    if (*d == '0') ++d;
    else
        while (d != end_ && isDigit(*d)) ++d;
    const char* const whole = d;
    if (d != end_ && *d == '.') {
        ++d;
        if (d == end_ || !isDigit(*d)) return fail(d, "invalid number; expected digit after '.'");
        while (d != end_ && isDigit(*d)) ++d;
    }
    if (d != end_ && (*d == 'e' || *d == 'E')) {
        ++d;
        if (d != end_ && (*d == '+' || *d == '-')) {
            ++d;
            if (d == end_ || !isDigit(*d)) return fail(d, "invalid number; expected digit after exponent sign");
        } else if (d == end_ || !isDigit(*d)) {
            return fail(d, "invalid number; expected '+', '-', or digit after exponent");
        }
        while (d != end_ && isDigit(*d)) ++d;
    }
    p_ = d;
    if (whole == p_) {
        const bool negative = *tokenStart_ == '-';
        constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t magnitude = 0;
        bool fits = true;
        for (const char* digit = tokenStart_ + negative; digit != p_ && fits; ++digit) {
            const auto value = static_cast<unsigned>(*digit - '0');
            fits = magnitude <= (kMost - value) / 10;
            magnitude = magnitude * 10 + value;
        }
        constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
        if (fits && !negative) {
            unsigned_ = magnitude;
            return Token::Unsigned;
        }
        if (fits && magnitude <= kMostNegative) {
            integer_ = magnitude == kMostNegative ? std::numeric_limits<std::int64_t>::min()
                                                  : -static_cast<std::int64_t>(magnitude);
            return Token::Integer;
        }
    }
    if (std::from_chars(tokenStart_, p_, float_).ec == std::errc::result_out_of_range) {
        // Beyond the largest double it is infinite, as strtod makes it; below the least, zero.
        const double magnitude = beyondLargest(tokenStart_, p_) ? HUGE_VAL : 0.0;
        float_ = *tokenStart_ == '-' ? -magnitude : magnitude;
    }
    return Token::Float;
}

}  // namespace

bool parseJsonEvents(std::string_view text, JsonHandler& handler, JsonPlace* stopped) {
    Parser parser(text, handler);
    if (parser.run()) return true;
    if (stopped && !parser.faulted()) *stopped = parser.place();
    return false;
}

}  // namespace host
