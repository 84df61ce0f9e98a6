// The typed handles of the preference store: which stored kinds each finds, what it reads, and
// whether its changes reach the file.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "TempDir.h"
#include "hdi/core/Preferences.h"
#include "prefs/PrefsText.h"
#include "prefs_support.h"

namespace {

using hdi::core::BoolPref;
using hdi::core::NumberPref;
using hdi::core::Preferences;
using hdi::core::StringPref;
using testing_support::readFile;
using testing_support::writeFile;

// Picks which getOrCreate call and which setter a row drives; Int and Float both go through a
// NumberPref and differ only in the calls made on it.
enum class Handle { String, Int, Float, Bool };

// One row of the table: stored is spliced into the file as raw JSON, so it must be a complete
// value, and reads is compared as text, so a number's expected form follows from how the test
// turns it into text.
struct AccessCase {
    const char* name;
    std::string stored;  // the value of "k" in "Prefs" as the file holds it; empty: no such key
    Handle handle;
    bool reached;       // the handle refers to the key in the tree
    std::string reads;  // what the handle reads, as text
};

// Failure messages and test names show only the row's name, not its field values.
std::ostream& operator<<(std::ostream& out, const AccessCase& c) { return out << c.name; }

std::string shortest(double value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

class PrefsTypedAccess : public testing::TestWithParam<AccessCase> {
protected:
    std::string file() const { return (dir_ / "Preferences").string(); }

    // The value of "k" in the saved file, as describe() writes it.
    std::string storedAfterSave() {
        // EXPECT rather than ASSERT, since the helper must return a value; the file is then parsed
        // again with the store's own reader, so the answer is in the reader's form rather than the
        // raw bytes.
        EXPECT_TRUE(prefs_.save(file()));
        const host::PrefsValuePtr tree = host::parsePrefsText(readFile(file()));
        const host::PrefsValue* k = tree ? tree->member("Prefs")->member("k") : nullptr;
        return k ? prefs_support::describe(*k) : "missing";
    }

    testing_support::TempDir dir_;
    Preferences prefs_;
};

// Each handle reads the key, then sets a value of its own kind and saves: the file shows that
// value when the handle reached the key, and the stored value untouched when it did not.
TEST_P(PrefsTypedAccess, FindsOnlyItsKindAndOtherwiseHoldsTheDefault) {
    const AccessCase& c = GetParam();
    // An empty stored value gives an empty "Prefs" object, so the handle must create "k";
    // otherwise "k" holds the row's text as written, for example {"Prefs":{"k":7.5}}.
    writeFile(file(), c.stored.empty() ? "{\"Prefs\":{}}" : "{\"Prefs\":{\"k\":" + c.stored + "}}");
    ASSERT_TRUE(Preferences::load(file(), prefs_));
    std::string reads, setTo;
    bool reached = false;
    // Each branch reads before it writes, then writes a value of its handle's own kind and records
    // in setTo how describe() shows that value in the saved file.
    switch (c.handle) {
        case Handle::String: {
            StringPref pref;
            // Over a key of another kind the call answers false and the handle reads the default;
            // the setter below still succeeds, and the check after the save shows that such a
            // change stays in the handle and never reaches the file.
            reached = prefs_.getOrCreateStringPref("k", "dflt", pref);
            reads = pref.stringValue();
            EXPECT_TRUE(pref.setStringValue("new"));
            EXPECT_EQ(pref.stringValue(), "new");
            setTo = "\"new\"";
            break;
        }
        case Handle::Int: {
            NumberPref pref;
            reached = prefs_.getOrCreateIntPref("k", 7, pref);
            // Floating values round half away from zero (7.5 gives 8, -7.5 gives -8, 7.49 gives
            // 7), and whole or floating values past the 64-bit range are held to its ends.
            reads = std::to_string(pref.intValue());
            EXPECT_TRUE(pref.setIntValue(-12));
            EXPECT_EQ(pref.intValue(), -12);
            setTo = "-12";
            break;
        }
        case Handle::Float: {
            NumberPref pref;
            reached = prefs_.getOrCreateFloatPref("k", 0.25, pref);
            reads = shortest(pref.floatValue());
            EXPECT_TRUE(pref.setFloatValue(1.5));
            EXPECT_EQ(pref.floatValue(), 1.5);
            setTo = "1.5";
            break;
        }
        case Handle::Bool: {
            BoolPref pref;
            reached = prefs_.getOrCreateBoolPref("k", true, pref);
            reads = pref.boolValue() ? "true" : "false";
            EXPECT_TRUE(pref.setBoolValue(false));
            EXPECT_FALSE(pref.boolValue());
            setTo = "false";
            break;
        }
    }
    EXPECT_EQ(reached, c.reached);
    EXPECT_EQ(reads, c.reads);
    // When the key was not reached, the file must still hold the stored value; passing the same
    // text through the store's reader compares both in the reader's form, and with nothing stored
    // the key stays absent, which storedAfterSave reports as "missing".
    const std::string unchanged =
        c.stored.empty() ? "missing" : prefs_support::describeRead(host::parsePrefsText(c.stored));
    EXPECT_EQ(storedAfterSave(), c.reached ? setTo : unchanged);
}

// The first four rows create the key and read the default. "100000000000000000000" is past the
// 64-bit range, so the int handle reads 9223372036854775807 while the float handle reads 1e+20.
// Rows of another kind read the default, including a bool over 0, which is not taken as false.
INSTANTIATE_TEST_SUITE_P(
    Handles, PrefsTypedAccess,
    testing::Values(AccessCase{"missing_text_is_created", "", Handle::String, true, "dflt"},
                    AccessCase{"missing_int_is_created", "", Handle::Int, true, "7"},
                    AccessCase{"missing_float_is_created", "", Handle::Float, true, "0.25"},
                    AccessCase{"missing_bool_is_created", "", Handle::Bool, true, "true"},
                    AccessCase{"text", "\"2024-01-31\"", Handle::String, true, "2024-01-31"},
                    AccessCase{"int_of_integer", "30", Handle::Int, true, "30"},
                    AccessCase{"int_rounds_half_up", "7.5", Handle::Int, true, "8"},
                    AccessCase{"int_rounds_half_down_below_zero", "-7.5", Handle::Int, true, "-8"},
                    AccessCase{"int_rounds_to_nearest", "7.49", Handle::Int, true, "7"},
                    AccessCase{"int_rounds_two_and_a_half_away", "2.5", Handle::Int, true, "3"},
                    AccessCase{"int_of_huge_floating_is_held_in_range", "1" + std::string(30, '0') + ".0", Handle::Int,
                               true, "9223372036854775807"},
                    AccessCase{"int_of_whole_number_beyond_64_bits_is_held_in_range", "100000000000000000000",
                               Handle::Int, true, "9223372036854775807"},
                    AccessCase{"int_of_negative_whole_number_beyond_64_bits", "-100000000000000000000", Handle::Int,
                               true, "-9223372036854775808"},
                    AccessCase{"float_of_integer", "6", Handle::Float, true, "6"},
                    AccessCase{"float_of_whole_number_beyond_64_bits", "100000000000000000000", Handle::Float, true,
                               "1e+20"},
                    AccessCase{"float_of_floating", "0.1875", Handle::Float, true, "0.1875"},
                    AccessCase{"bool_any_case", "TRUE", Handle::Bool, true, "true"},
                    AccessCase{"bool_false", "false", Handle::Bool, true, "false"},
                    AccessCase{"int_over_text_holds_default", "\"seven\"", Handle::Int, false, "7"},
                    AccessCase{"float_over_bool_holds_default", "true", Handle::Float, false, "0.25"},
                    AccessCase{"bool_over_number_zero_holds_default", "0", Handle::Bool, false, "true"},
                    AccessCase{"text_over_number_holds_default", "12", Handle::String, false, "dflt"},
                    AccessCase{"text_over_null_holds_default", "null", Handle::String, false, "dflt"},
                    AccessCase{"int_over_array_holds_default", "[1]", Handle::Int, false, "7"},
                    AccessCase{"bool_over_object_holds_default", "{\"a\":true}", Handle::Bool, false, "true"}),
    [](const auto& info) { return std::string(info.param.name); });

// Default-constructed handles refer to no key: every setter answers false and every reader gives
// the zero of its kind.
TEST(PrefsHandles, EmptyHandlesReadNothingAndIgnoreChanges) {
    StringPref text;
    NumberPref number;
    BoolPref flag;
    EXPECT_TRUE(text.isEmpty() && number.isEmpty() && flag.isEmpty());
    EXPECT_FALSE(text.setStringValue("x"));
    EXPECT_FALSE(number.setIntValue(5));
    EXPECT_FALSE(number.setFloatValue(5.5));
    EXPECT_FALSE(flag.setBoolValue(true));
    EXPECT_EQ(text.stringValue(), "");
    EXPECT_EQ(number.intValue(), 0);
    EXPECT_EQ(number.floatValue(), 0.0);
    EXPECT_FALSE(flag.boolValue());
}

// The handle is first attached to "radius" in a loaded store, so the calls on the unloaded store
// below show that a failing getOrCreate detaches it rather than leaving it on the old key.
TEST(PrefsHandles, WithoutATreeGetOrCreateLeavesTheHandleEmpty) {
    Preferences loaded;
    testing_support::TempDir dir;
    ASSERT_TRUE(Preferences::load((dir / "Preferences").string(), loaded));
    NumberPref number;
    ASSERT_TRUE(loaded.getOrCreateFloatPref("radius", 30.0, number));

    Preferences empty;
    EXPECT_FALSE(empty.getOrCreateFloatPref("radius", 30.0, number));
    EXPECT_TRUE(number.isEmpty()) << "a handle got from no tree must not keep its old key";
    StringPref text;
    BoolPref flag;
    EXPECT_FALSE(empty.getOrCreateStringPref("vCheckDue", "2024-01-01", text));
    EXPECT_FALSE(empty.getOrCreateBoolPref("showAnno", true, flag));
    // Unlike a handle over a key of another kind, a handle got from no tree reads zero values, not
    // the defaults passed in.
    EXPECT_EQ(text.stringValue(), "");
    EXPECT_FALSE(flag.boolValue());
}

// set goes to both the setter and the default, kept is what floatValue must read back, and written
// is the exact text expected after "a": in the saved file.
struct FloatCase {
    double set;
    double kept;
    const char* written;
};

std::ostream& operator<<(std::ostream& out, const FloatCase& c) { return out << c.set; }

class PrefsFloatValue : public testing::TestWithParam<FloatCase> {};

// "a" takes the value through setFloatValue and "b" through the default of getOrCreate, so both
// paths must hold it the same way.
TEST_P(PrefsFloatValue, StoresNaNAsZeroAndHoldsTheFloatRange) {
    testing_support::TempDir dir;
    const std::string file = (dir / "Preferences").string();
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file, prefs));
    NumberPref viaSet, viaDefault;
    ASSERT_TRUE(prefs.getOrCreateFloatPref("a", 1.0, viaSet));
    ASSERT_TRUE(prefs.getOrCreateFloatPref("b", GetParam().set, viaDefault));
    viaSet.setFloatValue(GetParam().set);
    EXPECT_EQ(viaSet.floatValue(), GetParam().kept);
    EXPECT_EQ(viaDefault.floatValue(), GetParam().kept);
    ASSERT_TRUE(prefs.save(file));
    const std::string text = readFile(file);
    // The trailing comma makes the match whole: "a" is followed by "b" in the file, so a longer or
    // shorter number would not match.
    EXPECT_NE(text.find(std::string("\"a\":") + GetParam().written + ","), std::string::npos) << text;
}

// The largest finite float, as a double; float values are held within plus or minus this.
constexpr double kFloatMax = 3.4028234663852886e38;

// NaN becomes 0, infinity and -1e300 are held to the float range, whole values are written in full
// decimal with no exponent (the double nearest 1e38 as its exact digits), and 0.1 and -2 show that
// trailing zeros are dropped.
INSTANTIATE_TEST_SUITE_P(Handles, PrefsFloatValue,
                         testing::Values(FloatCase{std::nan(""), 0.0, "0"},
                                         FloatCase{std::numeric_limits<double>::infinity(), kFloatMax,
                                                   "340282346638528859811704183484516925440"},
                                         FloatCase{-1e300, -kFloatMax, "-340282346638528859811704183484516925440"},
                                         FloatCase{kFloatMax, kFloatMax, "340282346638528859811704183484516925440"},
                                         FloatCase{1e38, 1e38, "99999999999999997748809823456034029568"},
                                         FloatCase{0.1, 0.1, "0.1"}, FloatCase{-2.0, -2.0, "-2"}));

// What a save writes, the next load reads back. From 2^38 up a double has no bits finer than the
// file's 15 decimals, so it comes back exactly, however far beyond the 64-bit integers; below
// that it comes back as the number its "%.15f" text stands for.
TEST(PrefsHandles, NumbersReadBackAsWritten) {
    std::vector<double> values = {
        1e20, -1e20, 1e38,      kFloatMax, -kFloatMax, 0x1p63, 0x1p64, 6.02214076e23, 123456789012345678901.0,
        0.25, 0.1,   1.0 / 3.0, -7.5,      30.0,       1e-20,  -1e-20};
    // Sweeps every binary exponent from -30 to 127 with three mantissas; at 127 the one just below
    // 2 passes kFloatMax and is skipped, while 1.2345678901234567 times 2^127 stays.
    for (int exponent = -30; exponent <= 127; ++exponent)
        for (double mantissa : {1.0, 1.2345678901234567, 1.9999999999999998}) {
            const double value = std::ldexp(mantissa, exponent);
            if (value > kFloatMax) continue;  // held to the float range on the way in
            values.push_back(value);
            values.push_back(-value);
        }
    testing_support::TempDir dir;
    const std::string file = (dir / "Preferences").string();
    {
        // This store is destroyed at the end of its scope, so the load below reads only what the
        // save wrote.
        Preferences prefs;
        ASSERT_TRUE(Preferences::load(file, prefs));
        for (std::size_t i = 0; i < values.size(); ++i) {
            NumberPref pref;
            ASSERT_TRUE(prefs.getOrCreateFloatPref("v" + std::to_string(i), 0.0, pref));
            pref.setFloatValue(values[i]);
        }
        ASSERT_TRUE(prefs.save(file));
    }
    Preferences next;
    ASSERT_TRUE(Preferences::load(file, next));
    for (std::size_t i = 0; i < values.size(); ++i) {
        NumberPref pref;
        ASSERT_TRUE(next.getOrCreateFloatPref("v" + std::to_string(i), 0.0, pref));
        char written[400];
        std::snprintf(written, sizeof written, "%.15f", values[i]);
        // For example 1.0/3.0 is written as "0.333333333333333" and must read back as that double,
        // not as 1/3, and 1e-20 is written as zeros and reads back as 0.
        const double expected = std::fabs(values[i]) >= 0x1p38 ? values[i] : std::strtod(written, nullptr);
        EXPECT_EQ(pref.floatValue(), expected) << "set " << written;
    }
}

// The store and its folder are gone before the handle is used again; it must still read 30, accept
// 24 and give that same number to its int reader.
TEST(PrefsHandles, AHandleOutlivingItsStoreKeepsItsValue) {
    NumberPref radius;
    {
        testing_support::TempDir dir;
        Preferences prefs;
        ASSERT_TRUE(Preferences::load((dir / "Preferences").string(), prefs));
        ASSERT_TRUE(prefs.getOrCreateFloatPref("radius", 30.0, radius));
    }
    EXPECT_EQ(radius.floatValue(), 30.0);
    EXPECT_TRUE(radius.setFloatValue(24.0));
    EXPECT_EQ(radius.intValue(), 24);
}

}  // namespace
