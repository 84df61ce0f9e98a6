// Document files as read in one pass: members in any order, members the format does not know
// passed over at any depth, and faults and limits named as the file gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "HostFixture.h"
#include "host/DocumentFile.h"

namespace {

using host::Dictionary;
using host::DictionaryPtr;
using Ordered = nlohmann::ordered_json;

// Writes the document and fails the current test if writing fails. What comes back serves as the
// document's canonical text in the tests below.
std::string textOf(const host::Document& doc) {
    std::string text, error;
    EXPECT_TRUE(host::writeDocumentText(doc, text, error)) << error;
    return text;
}

// A document with groups, paths of every style member, two layers and nested dictionaries.
std::string richText() {
    // The first layer is renamed "Track". It holds a group containing a hidden inner group with a
    // closed two-anchor curve, a locked path in the outer group, and a one-anchor path at the
    // layer's top.
    host::Document d("Yard");
    d.layers().front()->title = "Track";
    ArtObject* group = d.addGroup();
    ArtObject* inner = d.addGroup(group);
    ArtObject* curve = d.addPath({{{0, 0}, {0, 0}, {10, -5}, true}, {{30, 10}, {20, 15}, {40, 5}, false}}, true, inner);
    // Sets every stroke and fill style member to a value other than the default, so a member lost
    // in reading changes the written text.
    hdi::core::PathStyle style;
    style.strokeVisible = true;
    style.stroke.color = hdi::core::ArtColor::rgb(0.25, 0.5, 1.0);
    style.stroke.dash = {{4, 2}, 1};
    style.stroke.cap = hdi::core::RoundCap;
    style.stroke.join = hdi::core::BevelJoin;
    style.stroke.miterLimit = 4;
    style.stroke.overprint = true;
    style.fillVisible = true;
    style.fill.color = hdi::core::ArtColor(0.3);
    style.fill.overprint = true;
    style.evenOdd = true;
    style.resolution = 600;
    d.setStyle(curve, style);
    d.setLocked(d.addPath(host::cornerAnchors({{0, 0}, {10, 0}}), false, group), true);
    d.setHidden(inner, true);
    d.addPath(host::cornerAnchors({{1, 2}}));
    host::LayerNode* top = d.addLayer("Notes");
    // An empty open path in a second layer, "Notes", which is locked.
    d.addPath({}, false, top->group);
    top->locked = true;
    DictionaryPtr nested = Dictionary::make();
    // One entry of each kind, real, int, bool and string, inside a nested dictionary, next to an
    // empty dictionary.
    nested->entries = {{"real", 0.1f}, {"int", std::int32_t{-7}}, {"bool", true}, {"text", std::string("a")}};
    d.dictionary()->entries = {{"nested", nested}, {"empty", Dictionary::make()}};
    return textOf(d);
}

// The same JSON with every object's members in the opposite order.
Ordered reversed(const Ordered& value) {
    // Arrays keep their order, with each element reversed in turn. Values that are neither arrays
    // nor objects are returned as they are.
    if (value.is_array()) {
        Ordered out = Ordered::array();
        for (const Ordered& v : value) out.push_back(reversed(v));
        return out;
    }
    if (!value.is_object()) return value;
    Ordered out = Ordered::object();
    std::vector<std::pair<std::string, Ordered>> members;
    // ordered_json keeps members in insertion order. Inserting them after reversing the list
    // therefore makes dump() write them backwards.
    for (const auto& item : value.items()) members.emplace_back(item.key(), item.value());
    std::reverse(members.begin(), members.end());
    for (auto& [key, v] : members) out[key] = reversed(v);
    return out;
}

TEST(DocumentFileReading, MembersInAnyOrderGiveTheSameDocument) {
    const std::string text = richText();
    const std::string backwards = reversed(Ordered::parse(text)).dump();
    // Guards against a vacuous pass: the reversed text must differ, or the test would prove
    // nothing.
    ASSERT_NE(backwards, text);
    std::string error;
    const std::unique_ptr<host::Document> doc = host::readDocumentText(backwards, error);
    ASSERT_NE(doc, nullptr) << error;
    // Writing the read document again must give the original text exactly, so member order in the
    // file changed nothing.
    EXPECT_EQ(textOf(*doc), text);
    EXPECT_EQ(doc->name(), "Yard");
    EXPECT_EQ(doc->currentLayer(), doc->layers().front().get());
}

// Members the format does not know, holding anything to any depth the file may have, and the
// members of the other kind of art, are passed over.
TEST(DocumentFileReading, UnknownMembersArePassedOverWhereverTheyAre) {
    const std::string text = richText();
    std::string nested = "0";
    // Builds 150 levels alternating {"x": ...} and [...], starting from 0. This is deeper than the
    // 100-level limits on groups and dictionaries, yet an unknown member is skipped whatever its
    // depth.
    for (int i = 0; i < 150; ++i) nested = (i % 2 ? "[" : R"({"x":)") + nested + (i % 2 ? "]" : "}");
    std::string many = "[";
    // A list of 100000 empty objects, to show a large unknown member is skipped as well.
    for (int i = 0; i < 100000; ++i) many += i ? ",{}" : "{}";
    many += "]";
    // Inserts the member right after the opening brace of every match of `of`. The unknown member
    // is thus the first member of each such object, and it is added wherever `of` occurs.
    const auto addTo = [&](const std::string& of, const std::string& member) {
        std::string out = text;
        for (std::size_t at = out.find(of); at != std::string::npos; at = out.find(of, at + 1))
            out.insert(at + 1, member + ",");
        return out;
    };
    for (const std::string& odd : {
             addTo(R"({"format")", R"("extra":)" + many),
             addTo(R"({"title")", R"("x":)" + nested),
             addTo(R"({"type":"path")", R"("art":[{"type":1}],"x":)" + nested),
             addTo(R"({"type":"group")", R"("anchors":{"no":1},"closed":3,"stroke":[],"x":[[[]]])"),
             addTo(R"({"p")", R"("note":"from elsewhere")"),
             addTo(R"({"color")", R"("x":null,"cmyk":[1,2,3,4])"),
             addTo(R"({"gray")", R"("alpha":0.5)"),
             addTo(R"({"type":"real")", R"("unit":{"a":[1]})"),
         }) {
        std::string error;
        const std::unique_ptr<host::Document> doc = host::readDocumentText(odd, error);
        ASSERT_NE(doc, nullptr) << error;
        // Every variant must read back to the very same canonical text.
        EXPECT_EQ(textOf(*doc), text);
    }
}

struct FaultCase {
    const char* name;
    std::string text;
    // Compared whole, so the wording and the place named are both fixed.
    std::string error;  // the whole error
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const std::string kHead = R"({"format":"railwright-document","version":1,"name":"n",)";
const std::string kLayerHead =
    kHead + R"("dictionary":{},"layers":[{"title":"L","locked":false,"hidden":false,"art":[)";
// Puts the given art into the only layer's "art", with the dictionary written before the layers.
std::string withArt(const std::string& art) { return kLayerHead + art + "]}]}"; }
std::string withPath(const std::string& members) {
    // Supplies the members common to paths. Each case then gives, or leaves out, "anchors",
    // "stroke" and "fill" itself.
    return withArt(R"({"type":"path","locked":false,"hidden":false,"closed":false,)" + members + "}");
}
std::string withEntries(const std::string& entries) {
    // Here the dictionary comes after the layers, the opposite of withArt's order.
    return kHead + R"("layers":[{"title":"L","locked":false,"hidden":false,"art":[]}],"dictionary":{)" + entries + "}}";
}
std::string repeated(const std::string& piece, std::size_t count, const char* between = ",") {
    std::string text;
    // Pieces are joined by `between`, a comma by default. An empty separator is used to
    // concatenate steps of a place.
    for (std::size_t i = 0; i < count; ++i) text += (i ? between : "") + piece;
    return text;
}
std::string numberedEntries(int count) {
    std::string entries;
    // Keys run from "0" to count - 1. With 100001 entries, the last key, "100000", is the first
    // entry past the 100000 limit, and the error names it.
    for (int i = 0; i < count; ++i) entries += (i ? ",\"" : "\"") + std::to_string(i) + R"(":{"type":"int","value":1})";
    return entries;
}
std::string nestedEntries(int depth) {
    std::string value = "{}";
    // Wraps "{}" in `depth` levels of "d" dictionaries under a "top" entry. nestedEntries(99)
    // still opens, and nestedEntries(100) is refused.
    for (int i = 0; i < depth; ++i) value = R"({"d":{"type":"dict","value":)" + value + "}}";
    return withEntries(R"("top":{"type":"dict","value":)" + value + "}");
}

class FaultyFile : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultyFile, IsRefusedNamingTheFaultAndItsPlace) {
    std::string error;
    EXPECT_EQ(host::readDocumentText(GetParam().text, error), nullptr);
    EXPECT_EQ(error, GetParam().error);
}

// Each case names a fault and where it is. TooManyLayers shows that a list past its limit is still
// counted to its end, 10001. DictionariesTooDeep shows a long place cut to its first step, "...",
// and its last 25 steps.
INSTANTIATE_TEST_SUITE_P(
    DocumentFile, FaultyFile,
    testing::Values(
        // The file's own order does not change which fault of an object is named.
        FaultCase{"PointBeforeALaterMember", withPath(R"("anchors":[{"out":[0],"p":"x"}],"stroke":null,"fill":null)"),
                  R"(layers[0].art[0].anchors[0]: "p" is not an array of two numbers)"},
        FaultCase{"LengthBeforeTheNumbers",
                  withPath(R"("anchors":[{"p":["a",0,0],"in":[0,0],"out":[0,0]}],)"
                           R"("stroke":null,"fill":null)"),
                  R"(layers[0].art[0].anchors[0]: "p" is not an array of two numbers)"},
        FaultCase{"TypeBeforeAnchors",
                  withArt(R"({"anchors":7,"locked":false,"hidden":false,"closed":false,"stroke":null,"fill":null})"),
                  R"(layers[0].art[0]: lacks "type")"},
        FaultCase{"AnchorsOnceTheTypeSaysPath",
                  withArt(R"({"anchors":7,"locked":false,"hidden":false,"closed":false,"stroke":null,"fill":null,)"
                          R"("type":"path"})"),
                  R"(layers[0].art[0]: "anchors" is not an array)"},
        FaultCase{"ArtOnceTheTypeSaysGroup",
                  withArt(R"({"art":[{"type":"path"}],"locked":false,"hidden":false,)"
                          R"("type":"group"})"),
                  R"(layers[0].art[0].art[0]: lacks "locked")"},
        // A path's members are missed only in a path, whatever place the type takes, and by the
        // same order of checks as its other faults.
        FaultCase{"PathLacksItsAnchors",
                  withArt(R"({"type":"path","locked":false,"hidden":false,"closed":false,)"
                          R"("stroke":null,"fill":null})"),
                  R"(layers[0].art[0]: lacks "anchors")"},
        FaultCase{"PathTypedLastLacksItsAnchors",
                  withArt(R"({"closed":false,"locked":false,"hidden":false,"stroke":null,"fill":null,)"
                          R"("type":"path"})"),
                  R"(layers[0].art[0]: lacks "anchors")"},
        FaultCase{"LackedAnchorsBeforeAFaultyStroke",
                  withArt(R"({"type":"path","locked":false,"hidden":false,"closed":false,"fill":null,)"
                          R"("stroke":{"color":null,"width":1,"dash":[],"cap":"flat"}})"),
                  R"(layers[0].art[0]: lacks "anchors")"},
        FaultCase{"FaultyStrokeBeforeALackedFill",
                  withArt(R"({"type":"path","locked":false,"hidden":false,"closed":false,"anchors":[],)"
                          R"("stroke":{"color":null,"width":1,"dash":[],"cap":"flat"}})"),
                  R"(layers[0].art[0].stroke: "cap" is "flat", none of the names it may be)"},
        FaultCase{"PathLacksClosedAndStroke",
                  withArt(R"({"type":"path","locked":false,"hidden":false,"anchors":[],"fill":null})"),
                  R"(layers[0].art[0]: lacks "closed")"},
        FaultCase{"LackedLockBeforeThePathsMembers", withArt(R"({"type":"path","hidden":false})"),
                  R"(layers[0].art[0]: lacks "locked")"},
        FaultCase{"PathInGroupsLacksItsFill",
                  withArt(R"({"type":"group","locked":false,"hidden":false,"art":[{"type":"group","locked":false,)"
                          R"("hidden":false,"art":[{"type":"path","locked":false,"hidden":false,"closed":false,)"
                          R"("anchors":[],"stroke":null}]}]})"),
                  R"(layers[0].art[0].art[0].art[0]: lacks "fill")"},
        FaultCase{"GroupLacksItsArtNotAPathsMembers", withArt(R"({"type":"group","locked":false,"hidden":false})"),
                  R"(layers[0].art[0]: lacks "art")"},
        FaultCase{"BothColoursBeforeTheGray",
                  withPath(R"("anchors":[],"fill":{"color":{"gray":"x","rgb":[0,0,0]}},"stroke":null)"),
                  R"(layers[0].art[0].fill: "color" holds neither or both of "gray" and "rgb")"},
        FaultCase{"DashCountBeforeItsLengths",
                  withPath(R"("anchors":[],"fill":null,"stroke":{"color":null,"width":1,"dash":["a",)" +
                           repeated("1", 64) + "]}"),
                  R"(layers[0].art[0].stroke: "dash" holds 65 dash lengths, more than 64)"},
        FaultCase{"EntryValueBeforeItsType", withEntries(R"("k":{"value":{"a":1},"type":"real"})"),
                  R"(dictionary["k"]: "value" of a real is not a number)"},
        FaultCase{"NestedEntryBeforeItsType", withEntries(R"("k":{"value":{"a":1},"type":"dict"})"),
                  R"(dictionary["k"]["a"]: is not an entry object)"},
        FaultCase{"FormatAfterAFaultyLayer",
                  R"({"layers":[{"title":1}],"version":1,"name":"n","dictionary":{},"format":"svg"})",
                  R"("format" is not "railwright-document": not a document file)"},
        FaultCase{"NoDictionary", kHead + R"("layers":[{"title":"L","locked":false,"hidden":false,"art":[]}]})",
                  R"(dictionary: lacks "dictionary")"},
        // A member given twice is refused, whichever of the two would have been taken.
        FaultCase{"TypeTwice", withArt(R"({"type":"group","type":"path"})"),
                  R"(layers[0].art[0]: "type" appears twice)"},
        FaultCase{"LockTwiceAfterHiddenTwice",
                  withArt(R"({"type":"group","hidden":false,"hidden":true,"locked":false,"locked":1,"locked":true,)"
                          R"("art":[]})"),
                  R"(layers[0].art[0]: "locked" appears twice)"},
        FaultCase{
            "LayersTwice",
            kHead + R"("layers":[{"title":"L","locked":false,"hidden":false,"art":[]}],"layers":[],"dictionary":{}})",
            R"("layers" appears twice)"},
        FaultCase{"KeyTwice", withEntries(R"("k":{"type":"bool","value":true},"k":{"type":"bool","value":false})"),
                  R"(dictionary["k"]: appears twice)"},
        // Limits are checked as the text goes, and counted to the end of what exceeds them.
        FaultCase{"TooManyLayers", kHead + R"("dictionary":{},"layers":[)" + repeated("{}", 10001) + "]}",
                  R"("layers" holds 10001 layers, more than 10000)"},
        FaultCase{"TooManyPiecesInOneList", withArt(repeated("{}", 1000001)),
                  R"(layers[0]: "art" holds 1000001 pieces of art, more than 1000000)"},
        FaultCase{"TooManyEntries", withEntries(numberedEntries(100001)),
                  R"(dictionary["100000"]: the dictionaries hold more than 100000 entries)"},
        // A place too long to name whole is named by its first step and as many of its last as fit.
        FaultCase{"DictionariesTooDeep", nestedEntries(100),
                  "dictionary..." + repeated(R"(["d"])", 25, "") + ": dictionaries are nested deeper than 100 levels"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(DocumentFileReading, DictionariesNestedToTheLimitOpen) {
    std::string error;
    // The deepest nesting that reads: one level less than the refused DictionariesTooDeep case.
    EXPECT_NE(host::readDocumentText(nestedEntries(99), error), nullptr) << error;
}

// A real is the float nearest to the number written, unless that would be infinite: such a
// number is refused, not made the largest float.
struct RealCase {
    const char* name;
    const char* written;
    // Widened from the stored float, so the values can be compared as doubles.
    std::optional<double> kept;  // the float, widened; none when refused
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RealValue : public testing::TestWithParam<RealCase> {};

TEST_P(RealValue, IsTheNearestFloatOrRefusedWhenThatIsInfinite) {
    const RealCase& c = GetParam();
    std::string error;
    const std::unique_ptr<host::Document> doc =
        host::readDocumentText(withEntries(R"("k":{"type":"real","value":)" + std::string(c.written) + "}"), error);
    if (!c.kept) {
        EXPECT_EQ(doc, nullptr);
        // Every refused number gives the same message, whatever its sign or size.
        EXPECT_EQ(error, R"(dictionary["k"]: "value" of a real is beyond a 32-bit float's range)");
        return;
    }
    ASSERT_NE(doc, nullptr) << error;
    const double kept = std::get<float>(doc->dictionary()->entries.at("k"));
    EXPECT_EQ(kept, *c.kept);
    // EXPECT_EQ treats -0.0 and 0.0 as equal. The sign bit is compared separately so that
    // NegativeTiny must read as -0.0.
    EXPECT_EQ(std::signbit(kept), std::signbit(*c.kept));
}

// 18446744073709551615 rounds to the float 2^64, shown here widened. 8e-46 rounds up to the
// smallest subnormal, 2^-149, and 7e-46, below half of it, rounds to zero.
INSTANTIATE_TEST_SUITE_P(DocumentFile, RealValue,
                         testing::Values(
                             // What a tool that thinks in floats writes for the largest.
                             RealCase{"LargestAsFloatsWriteIt", "3.40282347e+38", 0x1.fffffep127},
                             RealCase{"NegativeLargest", "-3.4028234663852886e38", -0x1.fffffep127},
                             // The last double before the halfway to 2^128 still rounds down, the halfway itself up.
                             RealCase{"JustBelowHalfwayToInfinity", "3.4028235677973362e38", 0x1.fffffep127},
                             RealCase{"HalfwayToInfinity", "3.4028235677973366e38", std::nullopt},
                             RealCase{"NegativeHalfway", "-3.4028235677973366e38", std::nullopt},
                             RealCase{"Huge", "1e300", std::nullopt}, RealCase{"NegativeHuge", "-1e300", std::nullopt},
                             RealCase{"LargestInteger", "18446744073709551615", 18446744073709551616.0},
                             // Tiny numbers are rounded like any other: to a subnormal, or to zero of their sign.
                             RealCase{"SmallestSubnormal", "8e-46", 0x1p-149},
                             RealCase{"BelowHalfTheSmallest", "7e-46", 0.0}, RealCase{"NegativeTiny", "-1e-50", -0.0}),
                         [](const testing::TestParamInfo<RealCase>& info) { return std::string(info.param.name); });

}  // namespace
