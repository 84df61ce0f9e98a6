// The file the preference store writes is standard JSON: a standard parser reads the same values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "TempDir.h"
#include "hdi/core/Preferences.h"

namespace {

using hdi::core::BoolPref;
using hdi::core::NumberPref;
using hdi::core::Preferences;
using hdi::core::StringPref;
using nlohmann::json;
using testing_support::readFile;
using testing_support::writeFile;

// The file holds members the store has no handle for, out of the file's own order, beside a second
// root member; the save must keep them all whole.
TEST(PrefsJson, AStandardParserReadsTheSameValues) {
    testing_support::TempDir dir;
    const std::string file = (dir / "Preferences").string();
    // Members the store keeps without knowing them, in another order than the file's.
    writeFile(file, R"({"Prefs":{"zList":[1,-2.5,true,null,"s",{}],"nested":{"b":{"c":[[]]},"a":"x"}},
                        "Root":{"k":"v"}})");
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file, prefs));
    StringPref due, quoted;
    NumberPref freq, scale, third, negative, big;
    BoolPref check;
    prefs.getOrCreateStringPref("vCheckDue", "2024-02-29", due);
    prefs.getOrCreateStringPref("quoted", "", quoted);
    // Embedded double quotes check the escaping: the standard parser must give the same text back.
    quoted.setStringValue("the \"No. 6\" turnout");
    prefs.getOrCreateIntPref("vCheckFreq", 7, freq);
    prefs.getOrCreateBoolPref("autoVCheck", false, check);
    prefs.getOrCreateFloatPref("scale", 0.25, scale);
    prefs.getOrCreateFloatPref("third", 1.0 / 3.0, third);
    prefs.getOrCreateFloatPref("negative", -0.001, negative);
    prefs.getOrCreateFloatPref("big", 1e20, big);
    ASSERT_TRUE(prefs.save(file));

    // nlohmann::json compares objects without regard to member order, so this checks values only;
    // the store adds SaveCount, __vn and __vs, writes the third with 15 decimals and 1e20 as a
    // whole integer.
    const json parsed = json::parse(readFile(file));
    const json expected = json::parse(R"({
        "Root": {"k": "v"},
        "Prefs": {
            "SaveCount": 1, "__vn": 0, "__vs": "",
            "autoVCheck": false, "big": 100000000000000000000, "negative": -0.001, "quoted": "the \"No. 6\" turnout",
            "scale": 0.25, "third": 0.333333333333333, "vCheckDue": "2024-02-29", "vCheckFreq": 7,
            "nested": {"a": "x", "b": {"c": [[]]}}, "zList": [1, -2.5, true, null, "s", {}]
        }})");
    EXPECT_EQ(parsed, expected) << parsed.dump(1);
    // In the file's own order: the byte-wise one.
    const nlohmann::ordered_json inFileOrder = nlohmann::ordered_json::parse(readFile(file));
    std::string order;
    for (const auto& [name, value] : inFileOrder["Prefs"].items()) order += name + " ";
    EXPECT_EQ(order,
              "SaveCount __vn __vs autoVCheck big negative nested quoted scale third vCheckDue vCheckFreq zList ");
}

}  // namespace
