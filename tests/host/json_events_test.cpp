// The document reader's JSON parser: the same events, numbers, strings and verdicts as nlohmann's
// own parser on texts at the edges of JSON; and what its refusals say, through the reader.
#include <gtest/gtest.h>

#include <string>

#include "JsonEventLog.h"
#include "host/Document.h"
#include "host/DocumentFile.h"

namespace {

using namespace std::string_literals;

// One row of the agreement table: the name is used only to name and print the test, and the text
// goes whole to both parsers.
struct Text {
    const char* name;
    // A std::string rather than a C string, so texts built with the s suffix keep their NUL bytes
    // and whatever follows them.
    std::string text;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter; only the
// name is printed, never the text, which may run to hundreds of bytes or hold raw control and NUL
// bytes.
void PrintTo(const Text& t, std::ostream* os) { *os << t.name; }

class AsNlohmannParses : public testing::TestWithParam<Text> {};

// jsonParsersDiffer answers with an empty string when both parsers give the same events and
// verdict; any non-empty answer fails the test and is printed by EXPECT_EQ.
TEST_P(AsNlohmannParses, SameEventsAndVerdict) { EXPECT_EQ(testing_support::jsonParsersDiffer(GetParam().text), ""); }

// Each of these texts is taken (T) or refused (R) by both: a sample checks that the table holds
// both kinds.
INSTANTIATE_TEST_SUITE_P(
    Json, AsNlohmannParses,
    testing::Values(
        // Numbers, at the edges of each kind.
        Text{"T_NegativeZero", "[-0, -0.0, 0, 0.0, 0e0, -0E-0]"},
        Text{"T_Int64Edges", "[9223372036854775807, -9223372036854775808, -9223372036854775809]"},
        Text{"T_Uint64Edges", "[9223372036854775808, 18446744073709551615, 18446744073709551616]"},
        Text{"T_LongDigitStrings", "[" + std::string(400, '7') + ", -" + std::string(400, '1') + ", 0." +
                                       std::string(400, '3') + "e-5, 1" + std::string(30, '0') + "e-30]"},
        Text{"T_Underflow",
             "[1.0e-400, -1e-400, 4e-324, 2.4703282292062328e-324, 2.4703282292062327e-324, "
             "1e-99999999999999999999999, 0." +
                 std::string(330, '0') + "1]"},
        Text{"T_LargestDouble", "[1.7976931348623157e308, 1.7976931348623158e308, 1.797693134862315807e308]"},
        Text{"T_Exponents", "[1E2, 1e+2, 1e-2, 1.5E+02, 12e000000000000000000001]"}, Text{"R_Overflow", "[1e400]"},
        Text{"R_NegativeOverflow", "[1, -1e400]"}, Text{"R_OverflowJustBeyond", "[1.797693134862315808e308]"},
        Text{"R_OverflowByDigits", "[" + std::string(400, '9') + ".5]"},
        Text{"R_HugeExponent", "[0.1e99999999999999999999999]"}, Text{"R_LeadingZero", "[01]"}, Text{"R_Minus", "[-]"},
        Text{"R_MinusLetter", "[-a]"}, Text{"R_Point", "[1.]"}, Text{"R_PointExp", "[1.e5]"}, Text{"R_BareExp", "[1e]"},
        Text{"R_ExpSign", "[1e+]"}, Text{"R_LeadingPoint", "[.5]"}, Text{"R_Plus", "[+1]"}, Text{"R_Hex", "[0x10]"},
        Text{"R_NumberCut", "-"}, Text{"R_ExpCut", "1E"},
        // Strings: every escape, surrogate pairs, lone surrogates, and UTF-8 as strictly as it is.
        Text{"T_EveryEscape", R"(["\"\\\/\b\f\n\r\t", "\u0000\u001f\u00e9\u20AC\uffff"])"},
        Text{"T_SurrogatePair", R"(["\uD83D\uDE00", "\ud800\udc00", "\uDBFF\uDFFF"])"},
        Text{"T_RawUtf8", "[\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \xee\x80\x80 \x7f\"]"},
        Text{"R_LoneHigh", R"(["\uD800"])"}, Text{"R_HighThenText", R"(["\uD800x"])"},
        Text{"R_HighThenEscape", R"(["\uD800\n"])"}, Text{"R_HighThenHigh", R"(["\uD800\uD800"])"},
        Text{"R_HighCut", R"(["\uD800\u12)"}, Text{"R_LoneLow", R"(["\uDC00"])"}, Text{"R_ShortHex", R"(["\u12"])"},
        Text{"R_BadHex", R"(["\u12G4"])"}, Text{"R_BadEscape", R"(["\x"])"}, Text{"R_EscapeCut", "[\"\\"},
        Text{"R_Unclosed", "[\"abc"}, Text{"R_OverlongSlash", "[\"\xc0\xaf\"]"},
        Text{"R_Overlong3", "[\"\xe0\x80\xaf\"]"}, Text{"R_Overlong4", "[\"\xf0\x80\x80\xaf\"]"},
        Text{"R_RawSurrogate", "[\"\xed\xa0\x80\"]"}, Text{"R_BeyondUnicode", "[\"\xf4\x90\x80\x80\"]"},
        Text{"R_F5", "[\"\xf5\x80\x80\x80\"]"}, Text{"R_LoneContinuation", "[\"\x80\"]"},
        Text{"R_SequenceCut", "[\"\xe2\x82\"]"}, Text{"R_SequenceAtEnd", "[\"\xe2\x82"},
        Text{"R_RawControl", "[\"a\x01\"]"}, Text{"R_RawTab", "[\"\t\"]"},
        // NUL: inside a text, where a value or a separator belongs, and after the value.
        Text{"R_NulInString", "[\"a\0b\"]"s}, Text{"R_NulAlone", "\0"s}, Text{"R_NulForValue", "[1,\0]"s},
        Text{"R_NulForSeparator", "[1\0]"s}, Text{"R_NulInLiteral", "[tr\0e]"s},
        Text{"R_NulAfterDocument", "{\"a\":1}\0garbage"s}, Text{"R_NulAfterSpace", "[] \n\0"s},
        // The byte-order mark, taken only at the start and only whole.
        Text{"T_Bom", "\xef\xbb\xbf {}"}, Text{"R_BomCut", "\xef\xbb{}"}, Text{"R_BomLead", "\xef{}"},
        Text{"R_BomAlone", "\xef"}, Text{"R_BomOnly", "\xef\xbb\xbf"}, Text{"R_BomAfterSpace", " \xef\xbb\xbf{}"},
        // Structure, white space and lines.
        Text{"T_Everything", " \t\r\n{\"a\" : [true, false, null, {}, [], \"\", {\"b\":{\"c\":[[]]}}]} \t\r\n"},
        Text{"T_Scalar", "\"just a text\""}, Text{"T_DuplicateKeys", R"({"a":1,"a":2})"}, Text{"R_Empty", ""},
        Text{"R_Space", " \n "}, Text{"R_OpenObject", "{"}, Text{"R_OpenArray", "["}, Text{"R_TrailingComma", "[1,]"},
        Text{"R_LeadingComma", "[,1]"}, Text{"R_KeyAlone", R"({"a"})"}, Text{"R_MissingColon", R"({"a" 1})"},
        Text{"R_MissingValue", R"({"a":})"}, Text{"R_ObjectComma", R"({"a":1,})"}, Text{"R_NumberKey", "{1:2}"},
        Text{"R_MissingComma", R"({"a":1 "b":2})"}, Text{"R_Close", "]"}, Text{"R_ExtraClose", "[1]]"},
        Text{"R_TwoValues", "[1] [2]"}, Text{"R_TwoScalars", "1 2"}, Text{"R_CutLiteral", "tru"},
        Text{"R_LongLiteral", "truex"}, Text{"R_BadLiteral", "[nul]"}, Text{"R_Falsy", "falsy"}, Text{"R_Letter", "x"},
        Text{"R_Lines", "[\"a\"\n,\n\"b\"\n:]"}, Text{"R_LineFeedAt", "[1,\n\n  x"},
        Text{"R_NoBreakSpace", "\xc2\xa0[]"}, Text{"R_FormFeed", "\f[]"}, Text{"R_VerticalTab", "[\v]"},
        Text{"R_ObjectAsKey", "{{}:1}"}),
    [](const testing::TestParamInfo<Text>& info) { return std::string(info.param.name); });

// Agreement alone would also hold if both parsers refused every text; these four rows, copied from
// the table, check the verdict itself, two taken and two refused.
TEST(AsNlohmannParses, TheTableHoldsTakenAndRefusedTexts) {
    const std::pair<const char*, bool> samples[] = {
        {"[-0, -0.0]", true}, {"\xef\xbb\xbf {}", true}, {"[1e400]", false}, {"{\"a\" 1}", false}};
    for (const auto& [text, taken] : samples) {
        testing_support::JsonEventLog log;
        // The return value is the verdict, true when the text is taken; the text is streamed after
        // the assertion so a failure names its sample.
        EXPECT_EQ(host::parseJsonEvents(text, log), taken) << text;
    }
}

// A view of no text at all may point nowhere: it is refused as an empty text is.
TEST(JsonEvents, AnEmptyViewThatPointsNowhereIsAnEmptyText) {
    testing_support::JsonEventLog log;
    // std::string_view() has a null data pointer and size zero, the case this test exists for.
    EXPECT_FALSE(host::parseJsonEvents(std::string_view(), log));
    // The fault is placed at position 1, matching the column 1 the message gives.
    EXPECT_EQ(log.position, 1u);
    // The message is the one a refused empty text gets, in nlohmann's format with its exception id
    // 101.
    EXPECT_EQ(log.message,
              "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value - "
              "unexpected end of input; expected '[', '{', or a literal");
}

// One row of the reader's refusal table: the input and the whole error line readDocumentText must
// give for it.
struct Refusal {
    const char* name;
    std::string text;
    std::string error;
};

// As for Text, only the name is printed, which keeps the megabyte inputs below out of failure
// output.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class JsonRefusal : public testing::TestWithParam<Refusal> {};

// Characters, not bytes: a message is UTF-8 throughout.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    // A byte counts unless its top two bits are 10, the mark of a UTF-8 continuation byte, so each
    // encoded character adds exactly one: a two-byte sequence adds 1, not 2.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST_P(JsonRefusal, SaysWhatAndWhereInAShortLine) {
    std::string error;
    // A refusal gives a null document and fills error.
    EXPECT_EQ(host::readDocumentText(GetParam().text, error), nullptr);
    EXPECT_EQ(error, GetParam().error);
    // The bound is tested hardest by the rows built from kHuge, whose text would overrun it many
    // times if quoted whole.
    EXPECT_LE(characters(error), 300u);
}

// Every JSON syntax fault begins this way; the depth refusals below have their own wording and do
// not use it.
const std::string kPrefix = "the file is not JSON: parse error at line ";
// A run of 1 << 20 = 1,048,576 letters, far past the 300-character bound on a message.
const std::string kHuge(1 << 20, 'x');

// An object whose key, after the lines and blanks given, holds the longest fault there is (a lone
// surrogate) behind an excerpt of escapes that fills a quote's whole width.
std::string loneSurrogateKey(std::size_t lines, std::size_t blanks) {
    // With no lines or blanks the text is the brace, a quote at column 2, 42 DEL bytes in columns
    // 3 to 44, 20 backslashes in 45 to 64, a DEL at 65, the six-character escape in 66 to 71 and x
    // at 72, the column the fault names; after newlines the key's line has no brace, so 100 blanks
    // put x at column 171 and none at 71.
    return "{" + std::string(lines, '\n') + std::string(blanks, ' ') + "\"" + std::string(42, '\x7f') +
           std::string(20, '\\') + "\x7f\\uD800x\":1}";
}
// Builds the line expected for loneSurrogateKey: place is the line and column text, deletes is how
// many DEL bytes the excerpt keeps and backslashes how many of the key's backslashes it keeps.
std::string loneSurrogateFault(const std::string& place, int deletes, int backslashes) {
    std::string shown;
    for (int i = 0; i < deletes; ++i) shown += "\\u007f";
    // Each kept backslash is shown doubled, as an escaped backslash.
    shown += std::string(2 * static_cast<std::size_t>(backslashes), '\\');
    // The excerpt opens with ... because its start was cut to fit.
    return kPrefix + place +
           ": syntax error while parsing object key - invalid string: surrogate U+D800..U+DBFF must be followed "
           "by U+DC00..U+DFFF; last read: ...\"" +
           shown + "\"...; expected string literal";
}

INSTANTIATE_TEST_SUITE_P(
    DocumentFile, JsonRefusal,
    testing::Values(
        Refusal{"Empty", "",
                kPrefix + "1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
                          "'{', or a literal"},
        Refusal{"NulAndGarbageAfter", "{}\0garbage"s,
                kPrefix + "1, column 3: text follows the document: \"\\u0000garbage\""},
        Refusal{"NulOnALineAfter", "{}\n\n  \0"s, kPrefix + "3, column 3: text follows the document: \"\\u0000\""},
        Refusal{"TextAfter", "{} {} " + kHuge,
                kPrefix + "1, column 4: text follows the document: \"{} " + kHuge.substr(0, 77) + "\"..."},
        Refusal{"NulForAValue", "{\"a\":\0}"s,
                kPrefix + "1, column 6: syntax error while parsing value - unexpected NUL byte; last read: "
                          "\"\\u0000\""},
        Refusal{"MissingColon", "{\"" + kHuge + "\" 1}",
                kPrefix + "1, column " + std::to_string(kHuge.size() + 5) +
                    ": syntax error while parsing object separator - unexpected number literal; expected ':'"},
        Refusal{"ControlInHugeText", "{\"format\":\"" + kHuge + "\x01\"}",
                kPrefix + "1, column " + std::to_string(kHuge.size() + 12) +
                    ": syntax error while parsing value - invalid string: control character U+0001 must be escaped "
                    "to \\u0001; last read: ...\"" +
                    kHuge.substr(0, 39) + "\\u0001\""},
        Refusal{"BadUtf8InShortText", "{\"format\":\n\"ab\xff\"}",
                kPrefix + "2, column 4: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
                          "last read: \"\\\"ab\\xff\""},
        Refusal{"HugeOverflow", "{\"version\":" + std::string(1 << 20, '9') + "}",
                kPrefix + "1, column " + std::to_string((1 << 20) + 11) + ": number overflow parsing \"" +
                    std::string(80, '9') + "\"..."},
        // A file nested deeper than any document is refused where it goes too deep, before any
        // fault of the JSON text further on; a fault before that place is named instead.
        Refusal{"TooDeep", std::string(209, '['),
                "the file is nested deeper than any document (208 levels) at line 1, column 209"},
        Refusal{"TooDeepOnALaterLine", "{\"a\":\n\n  " + std::string(300, '['),
                "the file is nested deeper than any document (208 levels) at line 3, column 210"},
        Refusal{"TooDeepBeforeAFault", std::string(209, '[') + "x",
                "the file is nested deeper than any document (208 levels) at line 1, column 209"},
        Refusal{"FaultBeforeTooDeep", std::string(100, '[') + "x" + std::string(200, '['),
                kPrefix + "1, column 101: syntax error while parsing value - invalid literal; last read: \"x\""},
        // The excerpt takes only the room the line and column leave, however many digits they take.
        Refusal{"LongestFault", loneSurrogateKey(0, 0), loneSurrogateFault("1, column 72", 12, 4)},
        Refusal{"LongestFaultAfterAThousandLines", loneSurrogateKey(1000, 100),
                loneSurrogateFault("1001, column 171", 12, 3)},
        Refusal{"LongestFaultAfterTenMillionLines", loneSurrogateKey(10'000'000, 0),
                loneSurrogateFault("10000001, column 71", 12, 2)},
        Refusal{"LongestFaultFarAlongAFarLine", loneSurrogateKey(20'000'000, 20'000'000),
                loneSurrogateFault("20000001, column 20000071", 11, 0)}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
