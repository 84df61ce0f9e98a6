// How a message quotes outside text: escaped so that nothing reaches the terminal as a control,
// and cut short.
#include <gtest/gtest.h>

#include <string>

#include "host/Quote.h"

namespace {

// The test's name, the input and the expected output, shared by quoted and printable.
struct QuoteCase {
    const char* name;
    std::string text;
    std::string shown;
};

std::ostream& operator<<(std::ostream& out, const QuoteCase& c) { return out << c.name; }

// Each byte that is not a letter or digit becomes "_", because gtest test names allow only those.
// The cast to unsigned char keeps isalnum defined for bytes above 127.
std::string identifier(const char* words) {
    std::string name;
    for (char c : std::string(words)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::string caseName(const testing::TestParamInfo<QuoteCase>& info) { return identifier(info.param.name); }

class Quote : public testing::TestWithParam<QuoteCase> {};

// With the default width, quoted adds the surrounding quotes and escapes the text.
TEST_P(Quote, EscapesWhatATerminalWouldActOn) { EXPECT_EQ(host::quoted(GetParam().text), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Texts, Quote,
    testing::Values(QuoteCase{"plain", "group", "\"group\""}, QuoteCase{"empty", "", "\"\""},
                    QuoteCase{"escape sequence and bell", "\x1b[2J\x1b]0;owned\x07",
                              "\"\\u001b[2J\\u001b]0;owned\\u0007\""},
                    QuoteCase{"nul, line feed, delete", std::string("a\0b\nc\x7f", 6), "\"a\\u0000b\\u000ac\\u007f\""},
                    QuoteCase{"C1 control (CSI)",
                              "\xc2\x9b"
                              "31m",
                              "\"\\u009b31m\""},
                    QuoteCase{"quote and backslash", "say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
                    QuoteCase{"UTF-8 stays", "Gleis 7 \xc2\xb0 \xe2\x86\x92 \xf0\x9f\x9a\x82",
                              "\"Gleis 7 \xc2\xb0 \xe2\x86\x92 \xf0\x9f\x9a\x82\""},
                    QuoteCase{"bytes that are not UTF-8", "\xff\xc3(\xe2\x82\xed\xa0\x80",
                              "\"\\xff\\xc3(\\xe2\\x82\\xed\\xa0\\x80\""}),
    caseName);

// A line the player prints: its own quotes and backslashes stay, line breaks read \n, and nothing
// a terminal acts on goes through raw.
class PrintableLine : public testing::TestWithParam<QuoteCase> {};

TEST_P(PrintableLine, EscapesWhatATerminalWouldActOnAndNothingElse) {
    EXPECT_EQ(host::printable(GetParam().text), GetParam().shown);
}

// "a\nb\r\nc\rd\n\r" gives five \n: a CR-LF pair counts as one break, a lone CR as one, and the
// final LF and CR as two. A lone 0x9b byte, without the byte before that makes it a C1 control, is
// written \x9b.
INSTANTIATE_TEST_SUITE_P(Lines, PrintableLine,
                         testing::Values(QuoteCase{"plain line", "dialog widget: label \"Version 16.0.3\"",
                                                   "dialog widget: label \"Version 16.0.3\""},
                                         QuoteCase{"backslash stays", "C:\\plans \\u001b", "C:\\plans \\u001b"},
                                         QuoteCase{"line breaks", "a\nb\r\nc\rd\n\r", "a\\nb\\nc\\nd\\n\\n"},
                                         QuoteCase{"escape sequence, bell, tab", "\x1b[2J\x07\tx",
                                                   "\\u001b[2J\\u0007\\u0009x"},
                                         QuoteCase{"nul and delete", std::string("a\0b\x7f", 4), "a\\u0000b\\u007f"},
                                         QuoteCase{"C1 controls",
                                                   "\xc2\x80\xc2\x9b"
                                                   "31m\xc2\x9f",
                                                   "\\u0080\\u009b31m\\u009f"},
                                         QuoteCase{"UTF-8 stays", "\xc2\xa0\xc2\xb0 \xe2\x86\x92 \xf0\x9f\x9a\x82",
                                                   "\xc2\xa0\xc2\xb0 \xe2\x86\x92 \xf0\x9f\x9a\x82"},
                                         QuoteCase{"bytes that are not UTF-8",
                                                   "\x9b"
                                                   "2J\xff\xc3(\xed\xa0\x80",
                                                   "\\x9b2J\\xff\\xc3(\\xed\\xa0\\x80"}),
                         caseName);

// A quoted text is cut where its printed form would pass the width: an escape takes the room of
// every character it is written with, a character of several bytes takes one, and "..." after the
// closing quote tells the cut.
struct WidthCase {
    const char* name;
    std::string text;
    // The width counts printed characters between the quotes. The quotes and the "..." do not
    // count.
    std::size_t width;
    std::string shown;
};

std::ostream& operator<<(std::ostream& out, const WidthCase& c) { return out << c.name; }

// Returns count copies of piece, or an empty text for a count of zero.
std::string times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

class QuoteWidth : public testing::TestWithParam<WidthCase> {};

// 90 C1 controls at width 80 each print as six characters: 13 × 6 = 78 fits and a fourteenth would
// make 84, so 13 are shown before "...".
TEST_P(QuoteWidth, CountsWhatIsPrinted) {
    const WidthCase& c = GetParam();
    EXPECT_EQ(host::quoted(c.text, c.width), c.shown);
}

// 100 copies of a two-byte sequence. Each takes one column, so 80 of them, 160 bytes, fill width
// 80.
const std::string kDegrees = times("\xc2\xb0", 100);

// "a\xff\"b" prints as 1 + 4 + 2 + 1 = 8, so it fits width 8, while at 7 the b is dropped.
// "abc\x1b" would need 3 + 6 = 9, so the escape is left out whole. After 79 x a three-byte
// character fills column 80, and the second one is never split.
INSTANTIATE_TEST_SUITE_P(
    Widths, QuoteWidth,
    testing::Values(
        WidthCase{"empty", "", 80, "\"\""},
        WidthCase{"eighty fit", std::string(80, 'x'), 80, "\"" + std::string(80, 'x') + "\""},
        WidthCase{"eighty-one are cut", std::string(81, 'x'), 80, "\"" + std::string(80, 'x') + "\"..."},
        WidthCase{"a huge text", std::string(5'000'000, 'x'), 80, "\"" + std::string(80, 'x') + "\"..."},
        WidthCase{"eighty C1 controls", times("\xc2\x85", 80), 80, "\"" + times("\\u0085", 13) + "\"..."},
        WidthCase{"ninety C1 controls", times("\xc2\x85", 90), 80, "\"" + times("\\u0085", 13) + "\"..."},
        WidthCase{"a hundred escape characters", std::string(100, '\x1b'), 80, "\"" + times("\\u001b", 13) + "\"..."},
        WidthCase{"quotes and backslashes", std::string(50, '"'), 80, "\"" + times("\\\"", 40) + "\"..."},
        WidthCase{"escapes that just fit", "a\xff\"b", 8, "\"a\\xff\\\"b\""},
        WidthCase{"the last character does not fit", "a\xff\"b", 7, "\"a\\xff\\\"\"..."},
        WidthCase{"an escape that does not fit whole", "abc\x1b", 8, "\"abc\"..."},
        WidthCase{"a character of several bytes takes one", kDegrees, 80, "\"" + kDegrees.substr(0, 160) + "\"..."},
        WidthCase{"a cut after a character of several bytes", std::string(79, 'x') + "\xe2\x86\x92\xe2\x86\x92", 80,
                  "\"" + std::string(79, 'x') + "\xe2\x86\x92\"..."}),
    [](const testing::TestParamInfo<WidthCase>& info) { return identifier(info.param.name); });

TEST(QuoteLength, TheWidthIsEightyByDefault) {
    EXPECT_EQ(host::quoted(std::string(81, 'x')), "\"" + std::string(80, 'x') + "\"...");
    EXPECT_EQ(host::quoted(times("\xc2\x85", 90)), "\"" + times("\\u0085", 13) + "\"...");
    // Two quotes, 13 escapes of six characters and the three dots: 83 bytes.
    EXPECT_EQ(host::quoted(times("\xc2\x85", 90)).size(), 2 + 13 * 6 + 3);
}

TEST(QuoteLength, EscapedAloneKeepsTheWholeText) {
    // escaped escapes like quoted but adds no quotes and never cuts, and printable does not cut
    // either, so 200 characters stay whole.
    EXPECT_EQ(host::escaped("plans/\x1b[31mred.svg"), "plans/\\u001b[31mred.svg");
    EXPECT_EQ(host::escaped(std::string(200, 'a')), std::string(200, 'a'));
    EXPECT_EQ(host::printable(std::string(200, 'a')), std::string(200, 'a'));
}

}  // namespace
