/*
 * Builds a document's SVG text or file for tests, failing the test with the exporter's reason, and
 * checks that a file is well-formed XML. The check is a recursive reader, XmlChecker, that walks
 * the whole text. It first validates every byte as allowed UTF-8 and rewinds, then reads an
 * optional declaration, misc items, one root element and trailing misc. At the first fault it
 * throws a message with the byte offset, which check returns as its result. Where python3 exists,
 * isWellFormedXml also runs Python's minidom parser on the file.
 */
#include "SvgSupport.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "TempDir.h"

namespace testing_support {

std::string svgOf(const host::Document& doc, const host::SvgOptions& options) {
    std::string svg, error;
    // ADD_FAILURE is non-fatal, so the test goes on and compares whatever text the export left.
    if (!host::exportSvg(doc, svg, error, options)) ADD_FAILURE() << "the SVG was refused: " << error;
    return svg;
}

::testing::AssertionResult wroteSvg(const host::Document& doc, const std::filesystem::path& file,
                                    const host::SvgOptions& options) {
    std::string error;
    if (host::writeSvg(doc, file, error, options)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cannot write " << file << ": " << error;
}

namespace {

// A reader of one document that stops at the first fault, naming it and its byte offset.
class XmlChecker {
public:
    explicit XmlChecker(std::string_view text) : text_(text) {}

    // Order matters: characters runs first and leaves pos_ at 0, so the later steps can rely on
    // valid UTF-8; the declaration is looked for only at byte 0, and "<?xml" anywhere else is read
    // by misc as an ordinary processing instruction.
    std::string check() {
        try {
            characters();
            if (text_.substr(0, 5) == "<?xml") instruction();
            misc();
            if (!at("<")) fail("no root element");
            element();
            misc();
            // Anything but space, comments and instructions after the root, such as a second
            // element, stops misc and ends here.
            if (pos_ != text_.size()) fail("text after the root element");
        } catch (const std::string& fault) {
            return fault;
        }
        return "";
    }

private:
    // Throws a std::string that only check catches; the offset is the reader's position when the
    // fault was found, as in "expected a name at byte 12".
    [[noreturn]] void fail(const std::string& what) const { throw what + " at byte " + std::to_string(pos_); }

    bool at(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }
    void expect(std::string_view s) {
        if (!at(s)) fail("expected \"" + std::string(s) + "\"");
        pos_ += s.size();
    }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Returns whether any space was consumed; element relies on this to require a space before
    // each attribute.
    bool space() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
        return pos_ > start;
    }
    // The XML 1.0 character ranges: controls below 0x20 other than tab, LF and CR, the surrogates
    // 0xD800 to 0xDFFF, and 0xFFFE and 0xFFFF are refused.
    static bool allowed(std::uint32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
               (c >= 0x10000 && c <= 0x10FFFF);
    }

    // Every byte is part of a UTF-8 character that XML allows.
    void characters() {
        for (pos_ = 0; pos_ < text_.size();) {
            const auto lead = static_cast<unsigned char>(text_[pos_]);
            // Lead bytes 0x80 to 0xC1 (continuation bytes and overlong two-byte leads) and those
            // above 0xF4 get length 0 and fail.
            std::size_t length = lead < 0x80                    ? 1
                                 : lead >= 0xC2 && lead <= 0xDF ? 2
                                 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                : 0;
            if (length == 0 || pos_ + length > text_.size()) fail("a byte that is not UTF-8");
            // The mask keeps the lead's payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F for
            // three, 0x07 for four. For C3 A9 this gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
            std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t i = 1; i < length; ++i) {
                const auto b = static_cast<unsigned char>(text_[pos_ + i]);
                if ((b & 0xC0) != 0x80) fail("a byte that is not UTF-8");
                code = (code << 6) | (b & 0x3F);
            }
            // Two-byte overlongs are already excluded by the lead range starting at 0xC2; a
            // four-byte value above 0x10FFFF from lead 0xF4 is left to allowed.
            if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000)) fail("an overlong UTF-8 sequence");
            if (!allowed(code)) fail("character " + std::to_string(code) + ", which XML does not allow");
            pos_ += length;
        }
        // Rewinds so that check reads the markup from the start.
        pos_ = 0;
    }

    std::string name() {
        const std::size_t start = pos_;
        const auto nameChar = [&](char c, bool first) {
            const auto u = static_cast<unsigned char>(c);
            // Bytes from 0x80 up count as name characters without further tests, since characters
            // has already checked them; digits, '-' and '.' count only after the first character.
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80 ||
                   (!first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
        };
        while (pos_ < text_.size() && nameChar(text_[pos_], pos_ == start)) ++pos_;
        if (pos_ == start) fail("expected a name");
        return std::string(text_.substr(start, pos_ - start));
    }

    // After "&": an entity XML predefines or a reference to a character XML allows.
    void reference() {
        expect("&");
        if (at("#")) {
            ++pos_;
            const bool hex = at("x");
            if (hex) ++pos_;
            const std::size_t start = pos_;
            std::uint64_t code = 0;
            // Reading stops at ';' or at the end of the text; in the latter case expect(";") below
            // fails.
            for (; pos_ < text_.size() && text_[pos_] != ';'; ++pos_) {
                const char c = text_[pos_];
                const int digit = c >= '0' && c <= '9'          ? c - '0'
                                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1;
                if (digit < 0) fail("a bad character reference");
                code = code * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
                // Tested after each digit, so code stays far from 64-bit overflow however many
                // digits follow.
                if (code > 0x10FFFF) fail("a character reference past U+10FFFF");
            }
            // "&#;" and "&#x;" have no digits and fail here, as does a reference to 0 or to a
            // surrogate.
            if (pos_ == start || !allowed(static_cast<std::uint32_t>(code)))
                fail("a reference to a character XML does not allow");
        } else {
            static const std::set<std::string> predefined{"amp", "lt", "gt", "quot", "apos"};
            if (!predefined.count(name())) fail("a reference to an undeclared entity");
        }
        expect(";");
    }

    void comment() {
        expect("<!--");
        // The first "--" must begin "-->", so "<!-- a -- b -->" fails at this test.
        const std::size_t end = text_.find("--", pos_);
        if (end == std::string_view::npos || text_.substr(end, 3) != "-->") fail("a bad comment");
        pos_ = end + 3;
    }

    void instruction() {
        expect("<?");
        // A target name is required; the instruction's content is not examined, only skipped up to
        // "?>".
        name();
        const std::size_t end = text_.find("?>", pos_);
        if (end == std::string_view::npos) fail("an unclosed processing instruction");
        pos_ = end + 2;
    }

    void misc() {
        for (;;) {
            space();
            if (at("<!--")) comment();
            else if (at("<?")) instruction();
            else return;
        }
    }

    void attributeValue() {
        if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) fail("an unquoted attribute value");
        // Either quote may open the value, and only the same one closes it, so the other may
        // appear inside.
        const char quote = text_[pos_++];
        for (;;) {
            if (pos_ >= text_.size()) fail("an unclosed attribute value");
            const char c = text_[pos_];
            if (c == quote) break;
            // "<" is refused in an attribute value, while ">" passes as plain text.
            if (c == '<') fail("\"<\" in an attribute value");
            if (c == '&') reference();
            else ++pos_;
        }
        ++pos_;
    }

    void element() {
        expect("<");
        const std::string tag = name();
        std::set<std::string> attributes;
        for (;;) {
            // spaced tells whether whitespace came after the previous name or value, so "<a
            // b='1'c='2'>" fails at c.
            const bool spaced = space();
            if (at("/>")) {
                pos_ += 2;
                return;
            }
            if (at(">")) break;
            if (!spaced) fail("no space before an attribute");
            // The set holds the names already seen on this tag, so <a x='1' x='2'> fails on the
            // second x.
            if (!attributes.insert(name()).second) fail("an attribute given twice");
            space();
            expect("=");
            space();
            attributeValue();
        }
        // Steps over the ">" that at(">") found above.
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) fail("element <" + tag + "> is not closed");
            if (at("</")) {
                pos_ += 2;
                // The end tag must carry the same name; whitespace is allowed before its ">".
                if (name() != tag) fail("an end tag that does not match <" + tag + ">");
                space();
                expect(">");
                return;
            }
            // Order matters: "<!--" and "<![CDATA[" are tested before the bare "<!" that is
            // refused, and "<?" before "<", which would read it as an element and fail in name.
            if (at("<!--")) comment();
            else if (at("<![CDATA[")) {
                const std::size_t end = text_.find("]]>", pos_);
                if (end == std::string_view::npos) fail("an unclosed CDATA section");
                pos_ = end + 3;
            } else if (at("<?")) instruction();
            else if (at("<!")) fail("a declaration inside an element");
            else if (at("<")) element();
            else if (at("&")) reference();
            else if (at("]]>")) fail("\"]]>\" in character data");
            else ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string xmlFault(std::string_view text) { return XmlChecker(text).check(); }

::testing::AssertionResult isWellFormedXml(const std::filesystem::path& file) {
    // The reader here runs first, so its fault with a byte offset is what gets reported even where
    // Python is present.
    const std::string fault = xmlFault(readFile(file));
    if (!fault.empty()) return ::testing::AssertionFailure() << file << " is not well-formed XML: " << fault;
    // Without python3 the reader here alone decides.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) return ::testing::AssertionSuccess();
    std::string name = file.string();
    // The name goes inside single quotes for the shell, and each quote in it becomes '\'' (close,
    // escaped quote, reopen), so a'b becomes a'\''b; the search resumes 4 bytes on, past the 4
    // bytes just inserted.
    for (std::size_t at = name.find('\''); at != std::string::npos; at = name.find('\'', at + 4))
        name.replace(at, 1, "'\\''");
    const std::string command =
        "python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' '" + name + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return ::testing::AssertionFailure() << "Python's parser refuses " << file << " (its error is above)";
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
