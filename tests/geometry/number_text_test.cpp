/*
 * Checks the number and text helpers with table-driven test suites: writing a value as a whole and
 * a fraction or as a plain number, reading numbers, fractions and point sizes back from typed
 * text, replacing substrings and trimming trailing zeros. The three readers share expectRead. It
 * starts each out-value at a marker and requires a failed read to leave the marker there. A helper
 * object switches LC_NUMERIC to a decimal-comma locale for one test, to show that the readers
 * still take a point as the decimal point whatever locale the host runs in.
 */
#include "vx/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "TempDir.h"

namespace {

// Infinity is both an input to the formatter and an expected read result when an exponent
// overflows a double.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// What an out-value holds before a call, to show that a failed read leaves it alone.
constexpr double kUntouched = 42.0;

// One row of the fraction table: the input value and the exact text expected back.
struct FractionCase {
    double value;
    const char* text;
};

// gtest finds this overload by argument lookup to name a failing parameter; printing only the
// value keeps the test name readable.
void PrintTo(const FractionCase& c, std::ostream* os) { *os << c.value; }

class FormatAsFractionTest : public testing::TestWithParam<FractionCase> {};

// The whole string is compared, so a change in rounding or in the dash between whole and fraction
// fails the row.
TEST_P(FormatAsFractionTest, WritesWholeAndFraction) {
    EXPECT_EQ(vx::formatAsFraction(GetParam().value), GetParam().text) << "value " << GetParam().value;
}

// The rows fix which thirty-seconds get fraction text: 1/32 and 7/32 do, while 9/32 (0.28125) and
// 31/32 (1.96875) fall back to decimals. Other values get at most five decimals, so 2/3 becomes
// 0.66667, and a negative whole such as -3 reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatAsFractionTest,
    testing::Values(FractionCase{0.0625, "1/16"}, FractionCase{0.5, "1/2"}, FractionCase{0.03125, "1/32"},
                    FractionCase{0.28125, "0.28125"},  // 9/32 has no row
                    FractionCase{0.1, "0.1"}, FractionCase{0.3, "0.3"}, FractionCase{1.5, "1-1/2"},
                    FractionCase{2.75, "2-3/4"}, FractionCase{6.25, "6-1/4"}, FractionCase{12.0625, "12-1/16"},
                    FractionCase{1.03125, "1-1/32"}, FractionCase{1.96875, "1.96875"}, FractionCase{1.1, "1.1"},
                    FractionCase{3.3, "3.3"}, FractionCase{2, "2"}, FractionCase{24, "24"}, FractionCase{0, "0"},
                    FractionCase{-3, "0"}, FractionCase{2.0 / 3.0, "0.66667"}, FractionCase{0.25, "1/4"},
                    FractionCase{7.21875, "7-7/32"}, FractionCase{0.9375, "15/16"}));

// A fraction part that rounds to a whole unit carries; a value too small to show reads as zero;
// values that are no number, or not positive, read as zero too; infinity keeps the stream's word.
INSTANTIATE_TEST_SUITE_P(Mended, FormatAsFractionTest,
                         testing::Values(FractionCase{0.999999, "1"}, FractionCase{5.999999, "6"},
                                         FractionCase{0.9999951, "1"}, FractionCase{0.999994, "0.99999"},
                                         FractionCase{1e-7, "0"}, FractionCase{0.000004, "0"},
                                         FractionCase{0.000005, "0.00001"}, FractionCase{-0.0, "0"},
                                         FractionCase{kNaN, "0"}, FractionCase{-kInf, "0"}, FractionCase{kInf, "inf"}));

// A decimals of -1 asks for the stream's default format; zero or more fixes the digits after the
// point.
struct NumberCase {
    double value;
    short decimals;
    const char* text;
};

// Prints value and decimals together, since the same value appears with different counts.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value << ", " << c.decimals; }

class FormatNumberTest : public testing::TestWithParam<NumberCase> {};

// Both formatters must agree on every row, so a change to one has to be matched in the other.
TEST_P(FormatNumberTest, WritesAsTheStreamDoes) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(vx::formatNumber(c.value, c.decimals), c.text);
    EXPECT_EQ(vx::formatPoints(c.value, c.decimals), c.text);
}

// With -1 the output follows the default stream, six significant digits, so 1/3 is 0.333333 and
// 1234567 switches to 1.23457e+06, and -0.0 keeps its sign. Fixed counts round, so 17.6 with 0
// decimals is 18. The row asking for 12 decimals expects only eight.
INSTANTIATE_TEST_SUITE_P(Table, FormatNumberTest,
                         testing::Values(NumberCase{24, -1, "24"}, NumberCase{0.25, -1, "0.25"},
                                         NumberCase{1.0 / 3.0, -1, "0.333333"}, NumberCase{1234567, -1, "1.23457e+06"},
                                         NumberCase{0.00001, -1, "1e-05"}, NumberCase{2.8125, -1, "2.8125"},
                                         NumberCase{-0.0, -1, "-0"}, NumberCase{7, 0, "7"}, NumberCase{2.5, 2, "2.50"},
                                         NumberCase{1.0 / 3.0, 12, "0.33333333"}, NumberCase{17.6, 0, "18"}));

// One input text for any of the readers, with whether it must succeed and the number it must
// yield.
struct ReadCase {
    const char* text;
    bool ok;
    double value;  // when ok; otherwise the out-value must be left as it was
};

// Prints the text quoted and escaped, so empty, blank and control-character inputs stay visible in
// failure names.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.text)); }

// Takes any reader with the signature bool(const std::string&, double&). On failure the second
// check demands the out-value still holds kUntouched; on success it must equal the expected value.
void expectRead(bool (*reader)(const std::string&, double&), const ReadCase& c) {
    double out = kUntouched;
    EXPECT_EQ(reader(c.text, out), c.ok) << "text \"" << c.text << "\"";
    EXPECT_DOUBLE_EQ(out, c.ok ? c.value : kUntouched) << "text \"" << c.text << "\"";
}

class FractionValueTest : public testing::TestWithParam<ReadCase> {};

// fractionValue gets its own suite because its success rule differs from the scanners'.
TEST_P(FractionValueTest, ReadsWholeFractionOrMixed) { expectRead(vx::fractionValue, GetParam()); }

// fractionValue fails only on a denominator that is zero, missing or unreadable. Text with no
// number, or with junk after it, still succeeds with whatever prefix was read, so "abc" and ""
// give 0 and "7.5 (24)" gives 7.5. A whole, spaces and a fraction add up (6 1/2 → 6.5). A dash
// ends the read after the whole (6-1/2 → 6), and a second slash is ignored (1/2/3 → 0.5).
INSTANTIATE_TEST_SUITE_P(Table, FractionValueTest,
                         testing::Values(ReadCase{"6", true, 6}, ReadCase{"1.5", true, 1.5}, ReadCase{"1/2", true, 0.5},
                                         ReadCase{"6 1/2", true, 6.5}, ReadCase{"6  1/2", true, 6.5},
                                         ReadCase{"-1/2", true, -0.5}, ReadCase{"1/2/3", true, 0.5},
                                         ReadCase{"6-1/2", true, 6},  // the dashed text reads back as its whole part
                                         ReadCase{"abc", true, 0}, ReadCase{"", true, 0}, ReadCase{"6 1", true, 6},
                                         ReadCase{"6 ", true, 6}, ReadCase{" 3/4", true, 0.75},
                                         ReadCase{"7.5 (24)", true, 7.5},
                                         // A zero denominator, also one that is missing.
                                         ReadCase{"1/0", false, 0}, ReadCase{"6 1/0", false, 0},
                                         ReadCase{"6/", false, 0}, ReadCase{"6 1/", false, 0},
                                         ReadCase{"6/abc", false, 0}));

// Only decimal numbers are read: an optional sign, digits with an optional point, an optional
// exponent. The words a C library would also take, and hexadecimal, are no number: at the start
// of the text they read as 0, as a denominator they make a zero one. An exponent too large for a
// double still gives infinity, one too small zero.
INSTANTIATE_TEST_SUITE_P(
    DecimalOnly, FractionValueTest,
    testing::Values(ReadCase{"nan", true, 0}, ReadCase{"NAN(123)", true, 0}, ReadCase{"inf", true, 0},
                    ReadCase{"-inf", true, 0}, ReadCase{"infinity", true, 0}, ReadCase{" +Infinity", true, 0},
                    ReadCase{"0x10", true, 0}, ReadCase{"0X1p4", true, 0}, ReadCase{"-0x10", true, 0},
                    ReadCase{"1/nan", false, 0}, ReadCase{"1/inf", false, 0}, ReadCase{"1/0x10", false, 0},
                    ReadCase{"6 nan/2", true, 6}, ReadCase{"6 1/nan", false, 0}, ReadCase{"6 inf", true, 6},
                    ReadCase{".5", true, 0.5}, ReadCase{"5.", true, 5}, ReadCase{"+2.5", true, 2.5},
                    ReadCase{"1.e1", true, 10}, ReadCase{"-.5/2", true, -0.25}, ReadCase{"1.5e1/3", true, 5},
                    ReadCase{"1e", true, 1}, ReadCase{"1e+/2", true, 1}, ReadCase{"2E-1", true, 0.2},
                    ReadCase{"- 5", true, 0}, ReadCase{".", true, 0}, ReadCase{"\t\n7", true, 7},
                    ReadCase{"1e400", true, kInf}, ReadCase{"-1e99999999999999999999", true, -kInf},
                    ReadCase{"1e-400", true, 0}, ReadCase{"1/1e-400", false, 0},
                    ReadCase{"0.0000000000000000000001e330", true, 1e308},
                    // Two infinities make no value at all: read like an unreadable denominator.
                    ReadCase{"1e999/1e999", false, 0}, ReadCase{"6 1e999/-1e999", false, 0},
                    ReadCase{"1e999 -1e999/1", false, 0}, ReadCase{"1e999 1e999/1", true, kInf}));

class ScanNumberTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ScanNumberTest, ReadsTheLeadingNumber) { expectRead(vx::scanNumber, GetParam()); }

// Unlike fractionValue, scanNumber fails when no number begins the text after leading white space,
// so "days 7", "" and blanks fail. It stops at the first character that cannot continue a number:
// "-2.5e1x" gives -25.
INSTANTIATE_TEST_SUITE_P(Cases, ScanNumberTest,
                         testing::Values(ReadCase{"7", true, 7}, ReadCase{"7 days", true, 7}, ReadCase{"  7", true, 7},
                                         ReadCase{"-2.5e1x", true, -25}, ReadCase{"days 7", false, 0},
                                         ReadCase{"", false, 0}, ReadCase{"   ", false, 0}));

// Words such as nan and inf fail here rather than reading as 0, while "0x10" succeeds with 0
// because only its leading zero is a decimal number. A lone sign, or a sign and a point, has no
// digit and fails. An overflowing exponent gives infinity, an underflowing one zero.
INSTANTIATE_TEST_SUITE_P(DecimalOnly, ScanNumberTest,
                         testing::Values(ReadCase{"nan", false, 0}, ReadCase{"-NaN", false, 0},
                                         ReadCase{"inf", false, 0}, ReadCase{"infinity", false, 0},
                                         ReadCase{" -Inf days", false, 0}, ReadCase{"0x10", true, 0},
                                         ReadCase{"0x1p3", true, 0}, ReadCase{".5", true, 0.5}, ReadCase{"+", false, 0},
                                         ReadCase{"-.", false, 0}, ReadCase{"1e400", true, kInf},
                                         ReadCase{"-1e-400", true, 0}));

class ScanPointsTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ScanPointsTest, ReadsTheNumberWithOrWithoutItsUnit) { expectRead(vx::scanPoints, GetParam()); }

// Any unit after the number is accepted and not checked, so "px" and bytes outside ASCII pass as
// readily as "pt" in any case. It fails where scanNumber would: no leading number, or a word such
// as inf.
INSTANTIATE_TEST_SUITE_P(Cases, ScanPointsTest,
                         testing::Values(ReadCase{"12pt", true, 12}, ReadCase{"12 PT", true, 12},
                                         ReadCase{"12", true, 12}, ReadCase{"12 pT", true, 12},
                                         ReadCase{"12 px", true, 12}, ReadCase{"1.5e1pt", true, 15},
                                         ReadCase{"12\xB5m", true, 12}, ReadCase{"pt", false, 0},
                                         ReadCase{"\xC9t\xE9", false, 0}, ReadCase{"", false, 0},
                                         ReadCase{"inf pt", false, 0}, ReadCase{"0x10pt", true, 0}));

// Switches the C library's number format to one whose decimal point is a comma for the life of
// the object, making such a locale in a temporary folder when the machine has none installed.
class CommaDecimalLocale {
public:
    // Installed locales are tried first. Each try rewrites active_, so a name that fails leaves it
    // false. localedef is run only when none of them gives a comma.
    CommaDecimalLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (use(name)) return;
        }
        // The quotes keep the temporary path one shell word, and all output is discarded so a
        // missing localedef stays quiet.
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // Only a failure to start the shell ends the attempt here; a failing localedef shows up as
        // the final use() returning false.
        if (std::system(command.c_str()) == -1) return;
        ::setenv("LOCPATH", folder_.path().c_str(), 1);
        // LOCPATH is set before this call so the C library searches the temporary folder for the
        // locale just built.
        use("de_DE.UTF-8");
    }
    // Resets numbers to the C format rather than to whatever was set before, and drops LOCPATH, so
    // later tests parse with a point again.
    ~CommaDecimalLocale() {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    // A copy's destructor would reset the locale while the original still expects the comma.
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool active() const { return active_; }

private:
    // Succeeds only if setlocale accepted the name and that locale's decimal point is exactly a
    // comma; a locale using a point leaves active_ false.
    bool use(const char* name) {
        active_ = std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",";
        return active_;
    }
    // Declared before active_ and destroyed after the destructor body, so LOCPATH is unset while
    // the folder still exists.
    testing_support::TempDir folder_;
    bool active_ = false;
};

// What the user types is read the same whatever locale the host runs in.
TEST(NumberReaders, ReadAPointAsTheDecimalPointInAnyLocale) {
    const CommaDecimalLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma could be made";
    // Proves the switch reached strtod, so a reader that used the C library's locale-bound parsing
    // would fail the checks below.
    ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << "the C library should now stop at the point";
    // Under the comma locale "1,5" still reads as 1: the comma is never taken as a decimal point.
    for (const ReadCase& c : {ReadCase{"1.5", true, 1.5}, ReadCase{"6 1/2", true, 6.5}, ReadCase{"2.5/2", true, 1.25},
                              ReadCase{"1,5", true, 1}}) {
        expectRead(vx::fractionValue, c);
    }
    expectRead(vx::scanNumber, {"2.25 days", true, 2.25});
    expectRead(vx::scanPoints, {"0.5pt", true, 0.5});
}

TEST(FormatAIHandle, WritesTheAddressInHexadecimal) {
    const std::uintptr_t address = 0x7f00beef;
    // Any address cast to a pointer will do; the result is parsed back rather than compared as
    // text, so digit case and padding are left open.
    const std::string text = vx::formatAIHandle(reinterpret_cast<ArtObject*>(address));
    ASSERT_EQ(text.substr(0, 2), "0x");
    EXPECT_EQ(std::strtoull(text.c_str(), nullptr, 16), address);
    // A null handle must print as a value of zero.
    EXPECT_EQ(std::strtoull(vx::formatAIHandle(nullptr).c_str(), nullptr, 16), 0u);
}

struct ReplaceCase {
    const char* text;
    const char* search;
    const char* replacement;
    const char* result;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.text)) << ", " << testing::PrintToString(std::string(c.search));
}

class StrReplaceTest : public testing::TestWithParam<ReplaceCase> {};

// The whole result is compared, covering both what is replaced and what is left.
TEST_P(StrReplaceTest, ReplacesEveryOccurrenceOnce) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(vx::strReplace(c.text, c.search, c.replacement), c.result);
}

// Matching runs left to right over the original text, without overlaps: "aaaa" with "aa" → "a"
// gives "aa", not "a", and inserted text is never searched again.
INSTANTIATE_TEST_SUITE_P(Cases, StrReplaceTest,
                         testing::Values(ReplaceCase{"a-b-c", "-", "+", "a+b+c"},
                                         ReplaceCase{"a-b-c", "-", "--",
                                                     "a--b--c"},  // the replacement is not searched again
                                         ReplaceCase{"aaaa", "aa", "a", "aa"}, ReplaceCase{"aaa", "a", "", ""},
                                         ReplaceCase{"abc", "x", "y", "abc"}, ReplaceCase{"", "a", "b", ""},
                                         ReplaceCase{"abc", "", "zz", "abc"}));  // an empty search finds nothing

// Zeros are stripped from the right: 2.000 keeps its point as "2.", an all-zero string keeps one
// digit, and an integer loses its zeros too, so 100 becomes 1.
TEST(TrimString, RemovesTrailingZerosButNeverThePoint) {
    const std::pair<const char*, const char*> cases[] = {{"2.500", "2.5"}, {"2.000", "2."}, {"000", "0"},  {"100", "1"},
                                                         {"", ""},         {"0", "0"},      {"2.5", "2.5"}};
    for (const auto& [text, result] : cases) EXPECT_EQ(vx::trimString(text), result) << "text " << text;
}

}  // namespace
