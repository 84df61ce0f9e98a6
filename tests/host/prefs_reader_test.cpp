// The preference file's lenient reader: small files and the trees they give.
#include <gtest/gtest.h>

#include <string>

#include "prefs/PrefsText.h"
#include "prefs_support.h"

namespace {

using prefs_support::describeRead;
using namespace std::string_literals;

// One table row: the case's name becomes the test's suffix through the naming lambda each
// instantiation passes, so it must be a valid test name and unique within its suite.
struct ReadCase {
    const char* name;
    std::string text;
    std::string expected;  // a describe() text, or "unreadable"
};

// gtest prints a parameter with operator<< when it reports a failing case, so only the name is
// shown rather than the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }

class PrefsReaderRules : public testing::TestWithParam<ReadCase> {};

// Runs once per row of every instantiation below. The input text is streamed after the comparison,
// so a failure shows what was read as well as the two descriptions.
TEST_P(PrefsReaderRules, GivesTheExpectedTree) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(describeRead(host::parsePrefsText(c.text)), c.expected) << "text: " << c.text;
}

// 400 digits lie far beyond the largest double, about 1.8e308, which is only 309 digits long, so
// these rows force the overflow path. After "0.", 400 zeros put the final 1 at 10^-401, below the
// smallest subnormal double (about 4.9e-324), so it can only read as 0.0.
const std::string kManyNines(400, '9');
const std::string kManyZeros(400, '0');

// Past the top value, only containers, which are read and dropped, and characters the reader skips
// may follow. A number, text, word, colon or closer there, or a container that cannot be read,
// makes the whole file unreadable. A lone top text, number or word may be followed only by blanks.
INSTANTIATE_TEST_SUITE_P(
    TopLevel, PrefsReaderRules,
    testing::Values(ReadCase{"plain_object", R"({"a":1})", R"({"a":1})"}, ReadCase{"empty_text", "", "unreadable"},
                    ReadCase{"blanks_only", " \t\r\n \n", "unreadable"},
                    ReadCase{"byte_order_mark", "\xEF\xBB\xBF{\"a\":1}", "unreadable"},
                    ReadCase{"other_first_character", "x{\"a\":1}", "unreadable"},
                    ReadCase{"top_text", "\"abc\"", "\"abc\""},
                    ReadCase{"top_text_then_blanks", "  \"abc\" \t\r\n", "\"abc\""},
                    ReadCase{"top_text_then_more", "\"abc\" x", "unreadable"},
                    ReadCase{"top_text_unterminated", "\"abc", "unreadable"}, ReadCase{"top_number", "42\n", "42"},
                    ReadCase{"top_two_numbers", "1 2", "unreadable"}, ReadCase{"top_word_any_case", "fAlSe", "false"},
                    ReadCase{"top_array", "[1,2]", "[1,2]"},
                    ReadCase{"after_top_container_dropped", R"({"a":1} [2,{"x":3}] {"b":4} ## ~~)", R"({"a":1})"},
                    ReadCase{"after_top_number", R"({"a":1} 5)", "unreadable"},
                    ReadCase{"after_top_text", R"({"a":1} "x")", "unreadable"},
                    ReadCase{"after_top_word", R"({"a":1} null)", "unreadable"},
                    ReadCase{"after_top_colon", R"({"a":1}:)", "unreadable"},
                    ReadCase{"after_top_closer", R"({"a":1}})", "unreadable"},
                    ReadCase{"after_top_broken_container", R"({"a":1} [1,})", "unreadable"}),
    [](const auto& info) { return std::string(info.param.name); });

// Commas are optional and unknown characters are skipped, but a stray "t", "f" or "n" begins a
// word that must complete. Words match in any case and may run together: "nullnull" gives two
// nulls. A repeated name keeps its first value, also in nested objects.
INSTANTIATE_TEST_SUITE_P(
    InsideContainers, PrefsReaderRules,
    testing::Values(ReadCase{"skipped_characters", "{ \"a\" :1 ; ~ \"b\" 2 , ,, #}", R"({"a":1,"b":2})"},
                    ReadCase{"elements_without_commas", "[1 2\t3\n4]", "[1,2,3,4]"},
                    ReadCase{"words_any_case", "[true,TRUE,True,false,FALSE,null,NULL,Null,nullnull,truefalse]",
                             "[true,true,true,false,false,null,null,null,null,null,true,false]"},
                    ReadCase{"incomplete_true", R"({"a":tru})", "unreadable"},
                    ReadCase{"word_starting_like_null", R"({"a":nil})", "unreadable"},
                    ReadCase{"stray_letter_f", R"({"a":1 foo})", "unreadable"},
                    ReadCase{"nested", R"({"a":[{"b":null},[]],"c":{}})", R"({"a":[{"b":null},[]],"c":{}})"},
                    ReadCase{"duplicate_members_first_counts", R"({"a":1,"a":2,"b":{"c":1,"c":"x"},"a":3})",
                             R"({"a":1,"b":{"c":1}})"},
                    ReadCase{"name_without_value_dropped", R"({"a":1,"b"})", R"({"a":1})"},
                    ReadCase{"value_without_name_dropped", R"({1,"a":2,[3],"b":4,{"c":5}})", R"({"a":2,"b":4})"},
                    ReadCase{"text_as_member_value", R"({"a" "b"})", R"({"a":"b"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Numbers are built from digits, points and a leading minus; other characters split them. "1e5"
// gives 1 and 5, "+3" gives 3, and "--5" gives a lone minus, read as 0, then -5. A whole number
// within the signed 64-bit range stays whole; 9223372036854775808, which is 2^63, already prints
// as floating.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PrefsReaderRules,
    testing::Values(ReadCase{"integers_and_floating", "[7,-7,0.25,2.0,.5,-.5,5.,007,-0]",
                             "[7,-7,0.25,2.0,0.5,-0.5,5.0,7,0]"},
                    ReadCase{"digits_and_points_only", "[1.2.3,1e5,+3,--5]", "[1.2,1,5,3,0,-5]"},
                    ReadCase{"lone_minus_and_point", "[-,.,-.]", "[0,0.0,0.0]"},
                    ReadCase{"integer_limits", "[9223372036854775807,-9223372036854775808]",
                             "[9223372036854775807,-9223372036854775808]"},
                    ReadCase{"whole_numbers_beyond_64_bits_are_floating",
                             "[9223372036854775808,-9223372036854775809,100000000000000000000,"
                             "-00340282346638528859811704183484516925440]",
                             "[9223372036854775808.0,-9223372036854775808.0,1e+20,-3.4028234663852886e+38]"},
                    ReadCase{"whole_number_overflow_is_largest_double", "[" + kManyNines + ",-" + kManyNines + "]",
                             "[1.7976931348623157e+308,-1.7976931348623157e+308]"},
                    ReadCase{"floating_overflow_is_largest_double", "[" + kManyNines + ".5,-" + kManyNines + ".]",
                             "[1.7976931348623157e+308,-1.7976931348623157e+308]"},
                    ReadCase{"floating_underflow_is_zero", "[0." + kManyZeros + "1]", "[0.0]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a backslash before a quote escapes anything. Every other backslash is kept as a character,
// which the description shows doubled. In "a\\"b", the first backslash is literal and the second
// escapes the quote, so the text runs on to the final quote.
INSTANTIATE_TEST_SUITE_P(Texts, PrefsReaderRules,
                         testing::Values(ReadCase{"escaped_quote", R"({"a":"say \"hi\""})", R"({"a":"say \"hi\""})"},
                                         ReadCase{"other_backslashes_stay", R"(["back\slash\n"])",
                                                  R"(["back\\slash\\n"])"},
                                         ReadCase{"backslash_then_escaped_quote", R"(["a\\"b"])", R"(["a\\\"b"])"},
                                         ReadCase{"ending_backslash_escapes_the_closer", R"(["x\"])", "unreadable"},
                                         ReadCase{"escaped_quote_in_name", R"({"a\"b":1})", R"({"a\"b":1})"},
                                         ReadCase{"line_feed_and_tab_kept", "[\"a\n\tb\"]", R"(["a\n\tb"])"},
                                         ReadCase{"carriage_return_dropped", "[\"a\r\nb\r\"]", R"(["a\nb"])"},
                                         ReadCase{"braces_inside_text", R"({"a":"}]:["})", R"({"a":"}]:["})"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A colon is accepted only directly after a member name, with blanks in between allowed; one after
// a skipped character no longer counts as following the name. A closer of the wrong kind, or text
// that ends inside a container, makes the whole file unreadable.
INSTANTIATE_TEST_SUITE_P(ColonsAndClosers, PrefsReaderRules,
                         testing::Values(ReadCase{"blanks_before_colon", "{\"a\" \n\t :1}", R"({"a":1})"},
                                         ReadCase{"second_colon", R"({"a"::1})", "unreadable"},
                                         ReadCase{"colon_after_value", R"({"a":"b":1})", "unreadable"},
                                         ReadCase{"colon_after_skipped_character", R"({"a" x:1})", "unreadable"},
                                         ReadCase{"colon_in_array", "[1:2]", "unreadable"},
                                         ReadCase{"colon_after_opening", "{:}", "unreadable"},
                                         ReadCase{"closer_of_other_kind", R"({"a":1])", "unreadable"},
                                         ReadCase{"inner_closer_of_other_kind", "[1,2}", "unreadable"},
                                         ReadCase{"cut_short_inside_object", R"({"Prefs":{"a":1})", "unreadable"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A NUL byte ends nothing: what follows it is read by the rules for any other text there, so
// trailing text the reader refuses is refused after a NUL too, and zero bytes padding a file out
// are skipped as other characters after the top container are.
INSTANTIATE_TEST_SUITE_P(
    NulBytes, PrefsReaderRules,
    testing::Values(ReadCase{"nul_then_number", "{\"a\":1}\0 5"s, "unreadable"},
                    ReadCase{"nul_then_text", "{\"a\":1}\0\"x\""s, "unreadable"},
                    ReadCase{"nul_then_broken_container", "{\"a\":1}\0garbage [1,}"s, "unreadable"},
                    ReadCase{"nul_then_closer", "{\"a\":1}\0}"s, "unreadable"},
                    ReadCase{"nul_inside_top_container", "{\"a\":1\0}"s, R"({"a":1})"},
                    ReadCase{"nul_inside_text", "[\"a\0b\"]"s, "[\"a\0b\"]"s},
                    ReadCase{"top_number_then_nul", "42\0"s, "unreadable"},
                    ReadCase{"zero_bytes_after_top", "{\"a\":1}\0\0\0"s, R"({"a":1})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every LF becomes CRLF, so the two texts differ only by carriage returns, and the two trees must
// then compare equal.
TEST(PrefsReader, CarriageReturnsReadAsIfAbsent) {
    const std::string lf = "{\n\t\"Prefs\":\n\t{\n\t\t\"a\":\"x\",\n\t\t\"b\":0.5\n\t}\n}";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const host::PrefsValuePtr fromLf = host::parsePrefsText(lf);
    const host::PrefsValuePtr fromCrlf = host::parsePrefsText(crlf);
    // This is an ASSERT so that a null from either read stops the test before the dereferences
    // below.
    ASSERT_TRUE(fromLf && fromCrlf);
    EXPECT_EQ(*fromLf, *fromCrlf);
    EXPECT_EQ(describeRead(fromCrlf), R"({"Prefs":{"a":"x","b":0.5}})");
}

// nested(d) wraps 7 in d arrays, and the top array counts as one level. For example, with a limit
// of 3, "[[[7]]]" leaves inner at "[7]" after two steps.
TEST(PrefsReader, NestingUpToTheLimitIsReadable) {
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + "7" + std::string(depth, ']'); };
    const host::PrefsValuePtr deepest = host::parsePrefsText(nested(host::kPrefsMaxDepth));
    ASSERT_TRUE(deepest);
    const host::PrefsValue* inner = deepest.get();
    for (std::size_t level = 1; level < host::kPrefsMaxDepth; ++level) {
        ASSERT_EQ(inner->kind(), host::PrefsKind::Array);
        // front() is safe here because every level of the built text holds exactly one element.
        inner = inner->elements()->front().get();
    }
    EXPECT_EQ(prefs_support::describe(*inner), "[7]");
}

// over is one level past the limit. In the second case, the top object plus over-1 braces make
// over levels in total, with over closers.
TEST(PrefsReader, NestingDeeperThanTheLimitIsUnreadable) {
    const std::size_t over = host::kPrefsMaxDepth + 1;
    EXPECT_EQ(host::parsePrefsText(std::string(over, '[') + std::string(over, ']')), nullptr);
    EXPECT_EQ(host::parsePrefsText("{\"a\":" + std::string(over - 1, '{') + std::string(over, '}')), nullptr);
    // Far deeper than any stack would take, had the reader recursed.
    EXPECT_EQ(host::parsePrefsText(std::string(1 << 20, '[')), nullptr);
    // A dropped container after the top one obeys the same limit.
    EXPECT_EQ(host::parsePrefsText("{}" + std::string(over, '[') + std::string(over, ']')), nullptr);
}

// n copies of item separated by commas.
std::string repeated(const std::string& item, std::size_t n) {
    // Reserves room for n items and their commas, with one byte to spare. When n is 0, the result
    // is empty.
    std::string text;
    text.reserve(n * (item.size() + 1));
    // The first item gets no comma, so item "1" with n 3 gives "1,1,1".
    for (std::size_t i = 0; i < n; ++i) (text += i == 0 ? "" : ",") += item;
    return text;
}

// Every value counts, those the reader drops too: an object's values without a name and the
// containers after the top one.
TEST(PrefsReader, AFileOfMoreValuesThanTheLimitIsUnreadable) {
    // valuesAround counts the values that head and tail add. "[" with "]" is one array. The text
    // {"a":1} [ adds the object, its 1 and the trailing array, so it counts 3. That way the
    // repeated items bring the total to exactly the limit.
    struct Case {
        const char* name;
        std::string head;
        std::size_t valuesAround;  // the values of head and tail
        std::string item;
        std::string tail;
    };
    const Case cases[] = {
        {"numbers", "[", 1, "1", "]"},
        {"empty_arrays", "[", 1, "[]", "]"},
        {"dropped_in_an_object", "{", 1, "true", "}"},
        {"dropped_after_the_top", R"({"a":1} [)", 3, "null", "]"},
    };
    const std::size_t limit = host::kPrefsMaxValues;
    for (const Case& c : cases) {
        // All four cases share this loop, so the trace labels each failure with the case it came
        // from.
        SCOPED_TRACE(c.name);
        std::size_t read = 0;
        // The second argument receives the number of values the reader counted. At exactly the
        // limit, the file is readable and the count equals the limit.
        EXPECT_NE(host::parsePrefsText(c.head + repeated(c.item, limit - c.valuesAround) + c.tail, &read), nullptr);
        EXPECT_EQ(read, limit);
        // One more item puts the total one past the limit.
        EXPECT_EQ(host::parsePrefsText(c.head + repeated(c.item, limit - c.valuesAround + 1) + c.tail, &read),
                  nullptr);
        EXPECT_EQ(read, limit + 1) << "the reader stops at the value past the limit";
    }
}

}  // namespace
