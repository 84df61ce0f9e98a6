// How a message quotes outside text: escaped so that nothing reaches the terminal as a control,
// and cut short.
#include <gtest/gtest.h>

#include <string>

#include "host/Quote.h"

namespace {

struct QuoteCase {
    const char* name;
    std::string text;
    std::string shown;
};

std::ostream& operator<<(std::ostream& out, const QuoteCase& c) { return out << c.name; }

std::string caseName(const testing::TestParamInfo<QuoteCase>& info) {
    std::string name;
    for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class Quote : public testing::TestWithParam<QuoteCase> {};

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

TEST(QuoteLength, AHugeTextIsCutAfterEightyCharactersWithDotsAfterTheQuote) {
    EXPECT_EQ(host::quoted(std::string(80, 'x')), "\"" + std::string(80, 'x') + "\"");
    EXPECT_EQ(host::quoted(std::string(5'000'000, 'x')), "\"" + std::string(80, 'x') + "\"...");
    // Characters are counted, not bytes, and an escape counts as the one character it stands for.
    std::string degrees;
    for (int i = 0; i < 100; ++i) degrees += "\xc2\xb0";
    EXPECT_EQ(host::quoted(degrees), "\"" + degrees.substr(0, 160) + "\"...");
    EXPECT_EQ(host::quoted(std::string(100, '\x1b')).size(), 2 + 80 * 6 + 3);
}

// For a message that must stay short, an escape takes the room of every character it is written with.
TEST(QuoteLength, WithinAWidthEscapesCountAsTheyAreWritten) {
    EXPECT_EQ(host::quotedWithin(std::string(80, 'x'), 80), "\"" + std::string(80, 'x') + "\"");
    EXPECT_EQ(host::quotedWithin(std::string(81, 'x'), 80), "\"" + std::string(80, 'x') + "\"...");
    std::string controls;
    for (int i = 0; i < 80; ++i) controls += "\xc2\x85";
    std::string shown;
    for (int i = 0; i < 13; ++i) shown += "\\u0085";
    EXPECT_EQ(host::quotedWithin(controls, 80), "\"" + shown + "\"...");
    EXPECT_EQ(host::quotedWithin("a\xff\"b", 8), "\"a\\xff\\\"b\"");
    EXPECT_EQ(host::quotedWithin("a\xff\"b", 7), "\"a\\xff\\\"\"...");
    // A character of several bytes takes one.
    std::string degrees;
    for (int i = 0; i < 100; ++i) degrees += "\xc2\xb0";
    EXPECT_EQ(host::quotedWithin(degrees, 80), "\"" + degrees.substr(0, 160) + "\"...");
}

TEST(QuoteLength, EscapedAloneKeepsTheWholeText) {
    EXPECT_EQ(host::escaped("plans/\x1b[31mred.svg"), "plans/\\u001b[31mred.svg");
    EXPECT_EQ(host::escaped(std::string(200, 'a')), std::string(200, 'a'));
    EXPECT_EQ(host::printable(std::string(200, 'a')), std::string(200, 'a'));
}

}  // namespace
