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
    [](const testing::TestParamInfo<QuoteCase>& info) {
        std::string name;
        for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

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
}

}  // namespace
