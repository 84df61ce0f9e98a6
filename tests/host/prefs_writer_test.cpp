// The preference file's writer: numbers, texts and the layout of containers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "prefs/PrefsText.h"
#include "prefs_support.h"

namespace {

using host::PrefsElements;
using host::PrefsMembers;
using host::PrefsValue;

// A double and the exact text formatPrefsNumber must give for it. The printer below shows that
// text in gtest's messages.
struct NumberCase {
    double value;
    const char* written;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) { return out << c.written; }

class PrefsNumberText : public testing::TestWithParam<NumberCase> {};

// Fixed point with fifteen decimals, trailing zeros and a trailing point removed: 7.0 prints as
// "7.000000000000000" and becomes "7".
TEST_P(PrefsNumberText, IsFixedPointWithoutTrailingZeros) {
    EXPECT_EQ(host::formatPrefsNumber(GetParam().value), GetParam().written);
}

// The layout is "%.15lf" trimmed; the C library must agree on every finite value we write.
TEST_P(PrefsNumberText, AgreesWithPrintf) {
    // Rebuilds the expected text from "%.15lf". 1e-20 prints as "0.000000000000000", which becomes
    // "0." and then "0"; its sign stays, so -1e-20 gives "-0".
    const double value = GetParam().value;
    // The largest finite double has 309 digits before the point. With the sign, the point and
    // fifteen decimals it needs 326 bytes, within 400.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.15lf", value);
    std::string expected = buffer;
    while (expected.back() == '0') expected.pop_back();
    if (expected.back() == '.') expected.pop_back();
    EXPECT_EQ(host::formatPrefsNumber(value), expected);
}

// 2^-16 is exactly 0.0000152587890625, a tie at the sixteenth decimal, and the expected text keeps
// ...062. 9223372036854775807.0 is the double 2^63, so it prints ...808.
INSTANTIATE_TEST_SUITE_P(
    Writer, PrefsNumberText,
    testing::Values(NumberCase{7.0, "7"}, NumberCase{0.25, "0.25"}, NumberCase{2.0, "2"},
                    NumberCase{1.0 / 3.0, "0.333333333333333"}, NumberCase{2.0 / 3.0, "0.666666666666667"},
                    NumberCase{0.0, "0"}, NumberCase{-0.0, "-0"}, NumberCase{1e-20, "0"}, NumberCase{-1e-20, "-0"},
                    NumberCase{-7.5, "-7.5"}, NumberCase{0.1, "0.1"}, NumberCase{1e-15, "0.000000000000001"},
                    NumberCase{std::ldexp(1.0, -16), "0.000015258789062"}, NumberCase{1e20, "100000000000000000000"},
                    NumberCase{3.4028234663852886e38, "340282346638528859811704183484516925440"},
                    NumberCase{9223372036854775807.0, "9223372036854775808"}));

// The tree never holds these, but if one slipped in, the file must still read back.
TEST(PrefsWriter, NonFiniteNumbersAreWrittenAsReadableNumbers) {
    // NaN prints as "0" and the infinities print as the 309 digits of DBL_MAX with their sign, so
    // each still reads back as a number.
    EXPECT_EQ(host::formatPrefsNumber(std::nan("")), "0");
    const std::string written = host::formatPrefsNumber(std::numeric_limits<double>::infinity());
    EXPECT_EQ(written, host::formatPrefsNumber(DBL_MAX));
    EXPECT_EQ(written.size(), 309u);
    EXPECT_EQ(host::formatPrefsNumber(-std::numeric_limits<double>::infinity()), "-" + written);
}

// out starts as "stale", so any leftover of it shows in the comparisons. The write itself must
// succeed.
std::string written(const PrefsValue& tree) {
    std::string out = "stale";
    EXPECT_TRUE(host::writePrefsText(tree, out));
    return out;
}

TEST(PrefsWriter, IntegersAreWrittenThroughTheirDoubleValue) {
    // 2^53 + 1 has no double of its own and prints as 2^53. INT64_MIN, being -2^63, is exact.
    EXPECT_EQ(written(PrefsValue(std::int64_t{9007199254740993})), "9007199254740992");
    EXPECT_EQ(written(PrefsValue(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(written(PrefsValue(std::int64_t{-3})), "-3");
}

// The test's name, the value in memory and its expected written form.
struct TextCase {
    const char* name;
    std::string value;
    std::string written;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }

class PrefsTextValue : public testing::TestWithParam<TextCase> {};

// Writes the value alone and compares the text. It then writes it as member k of an object, parses
// that back and compares member k with the original.
TEST_P(PrefsTextValue, EscapesOnlyTheDoubleQuoteAndReadsBack) {
    const TextCase& c = GetParam();
    EXPECT_EQ(written(PrefsValue(c.value)), c.written);
    PrefsMembers members;
    members.emplace("k", PrefsValue::make(c.value));
    const host::PrefsValuePtr back = host::parsePrefsText(written(PrefsValue(std::move(members))));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->member("k")->text(), c.value);
}

// Only the double quote gets a backslash; backslashes, tabs and line feeds are written raw. a\"b
// becomes "a\\"b", and the round trip above shows the reader gives back a\"b.
INSTANTIATE_TEST_SUITE_P(Writer, PrefsTextValue,
                         testing::Values(TextCase{"plain", "2024-06-01", "\"2024-06-01\""},
                                         TextCase{"empty", "", "\"\""},
                                         TextCase{"quotes", "say \"hi\"", R"("say \"hi\"")"},
                                         TextCase{"backslashes_unchanged", R"(C:\dir\n)", R"("C:\dir\n")"},
                                         TextCase{"backslash_before_quote", R"(a\"b)", R"("a\\"b")"},
                                         TextCase{"ending_in_quote", "a\"", R"("a\"")"},
                                         TextCase{"tab_and_line_feed_unchanged", "a\tb\nc", "\"a\tb\nc\""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A text, or a member name, that ends in a backslash would put that backslash before the closing
// quote, so the writer refuses both.
TEST(PrefsWriter, RefusesTextsThatNoFileCouldCarry) {
    std::string out;
    EXPECT_FALSE(host::writePrefsText(PrefsValue(std::string("ends in \\")), out));
    PrefsMembers members;
    members.emplace("name\\", PrefsValue::make(true));
    EXPECT_FALSE(host::writePrefsText(PrefsValue(std::move(members)), out));
}

// Arrays nested around a 7, as many as asked, the outermost included.
PrefsValue nestedArrays(std::size_t arrays) {
    // nestedArrays(0) is the bare 7, and nestedArrays(2) is [[7]].
    PrefsValue value(std::int64_t{7});
    for (std::size_t i = 0; i < arrays; ++i) {
        PrefsElements around;
        around.push_back(std::make_shared<PrefsValue>(std::move(value)));
        value = PrefsValue(std::move(around));
    }
    return value;
}

// A tree only the program could have made: the reader would take no file of it back.
TEST(PrefsWriter, WritesNoDeeperNestingThanTheReaderTakes) {
    std::string out;
    // 32 nested arrays is the deepest tree written, and its text parses. 33 is refused.
    ASSERT_TRUE(host::writePrefsText(nestedArrays(32), out));
    EXPECT_NE(host::parsePrefsText(out), nullptr);
    EXPECT_FALSE(host::writePrefsText(nestedArrays(33), out));
}

// Each element fits, but together they would pass the size the reader takes. The writer stops
// as it passes it instead of writing the whole text first.
TEST(PrefsWriter, StopsWhereTheTextWouldPassTheLargestFileRead) {
    PrefsElements list;
    // All elements share one value, so the tree stays small while its text would hold 32 × 1024 ×
    // 1024 characters of k alone. The write fails with out no longer than kPrefsMaxFileSize.
    const auto kibibyte = PrefsValue::make(std::string(1024, 'k'));
    for (int i = 0; i < 32 * 1024; ++i) list.push_back(kibibyte);
    std::string out;
    EXPECT_FALSE(host::writePrefsText(PrefsValue(std::move(list)), out));
    EXPECT_LE(out.size(), host::kPrefsMaxFileSize);
}

// The members are written sorted: empty, list, obj. Each container opens on its own line below its
// name, an empty one holds one empty line, and true and null are bare. The text must parse back
// into an equal tree.
TEST(PrefsWriter, LaysOutContainersWithTabsAndLineFeeds) {
    PrefsMembers inner;
    inner.emplace("n", PrefsValue::make(0.5));
    inner.emplace("e", PrefsValue::makeObject());
    PrefsElements list;
    list.push_back(PrefsValue::make(true));
    list.push_back(PrefsValue::make());
    list.push_back(PrefsValue::makeArray());
    PrefsMembers root;
    root.emplace("obj", PrefsValue::make(std::move(inner)));
    root.emplace("list", PrefsValue::make(std::move(list)));
    root.emplace("empty", PrefsValue::makeObject());
    const PrefsValue tree(std::move(root));
    const std::string text = written(tree);
    EXPECT_EQ(text,
              "{\n"
              "\t\"empty\":\n\t{\n\n\t},\n"
              "\t\"list\":\n\t[\n\t\ttrue,\n\t\tnull,\n\t\t\n\t\t[\n\n\t\t]\n\t],\n"
              "\t\"obj\":\n\t{\n\t\t\"e\":\n\t\t{\n\n\t\t},\n\t\t\"n\":0.5\n\t}\n"
              "}");
    const host::PrefsValuePtr back = host::parsePrefsText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tree);
}

TEST(PrefsWriter, EmptyRootObjectIsTwoLineFeedsBetweenBraces) {
    EXPECT_EQ(written(PrefsValue(PrefsMembers{})), "{\n\n}");
}

TEST(PrefsWriter, MembersGoInUnsignedByteOrderOfTheirNames) {
    // Names compare as unsigned bytes: capitals first, then underscore, then lower case. __vn
    // comes before __vs, and the name starting with byte 0xC3 comes after all the ASCII names.
    PrefsMembers members;
    for (const char* name : {"b", "\xC3\xA9", "ab", "a", "_", "Z", "B", "__vs", "SaveCount", "__vn"})
        members.emplace(name, PrefsValue::make(std::int64_t{1}));
    const std::string text = written(PrefsValue(std::move(members)));
    std::string names;
    // Takes each name as the text between a tab and quote and the next quote. This works because
    // no name here holds a quote.
    for (std::size_t at = text.find("\t\""); at != std::string::npos; at = text.find("\t\"", at + 1))
        names += text.substr(at + 2, text.find('"', at + 2) - at - 2) + " ";
    EXPECT_EQ(names, "B SaveCount Z _ __vn __vs a ab b \xC3\xA9 ");
}

// Without the escape, the quote inside the name would end it early, and the rest of the file would
// be read out of step.
TEST(PrefsWriter, NameHoldingAQuoteIsEscapedSoTheFileStaysInStep) {
    PrefsMembers members;
    members.emplace("a\"b", PrefsValue::make(std::int64_t{1}));
    members.emplace("c", PrefsValue::make(std::int64_t{2}));
    const PrefsValue tree(std::move(members));
    const std::string text = written(tree);
    EXPECT_EQ(text, "{\n\t\"a\\\"b\":1,\n\t\"c\":2\n}");
    const host::PrefsValuePtr back = host::parsePrefsText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tree);
}

}  // namespace
