// Document files: the exact text a document is saved as, everything a document holds coming back
// from it, and files that are not documents refused with the reason and no change to the host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "FakePlugin.h"
#include "HostFixture.h"
#include "hdi/core/Dispatcher.h"
#include "hdi/core/Notifier.h"
#include "hdi/core/Plugin.h"
#include "host/DocumentFile.h"

namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;
using hdi::core::ArtColor;
using host::Dictionary;
using host::DictionaryPtr;
using testing_support::readFile;
using testing_support::writeFile;

class DocumentFile : public testing_support::HostTest {
protected:
    std::string textOf(const host::Document& d) {
        std::string text, error;
        EXPECT_TRUE(host::writeDocumentText(d, text, error)) << error;
        return text;
    }
    // Opens a text as a file would be; null with the error recorded.
    host::Document* open(const std::string& text) {
        writeFile(tmp / "in.json", text);
        error.clear();
        return app().openDocument(tmp / "in.json", error);
    }
    std::string error;
};

TEST_F(DocumentFile, IsWrittenInTheFormatOutsideToolsRead) {
    host::Document& plan = app().newDocument("Plan");
    plan.addPath(host::cornerAnchors({{0, 0}, {72, 0.5}}));
    DictionaryPtr entry = Dictionary::make();
    entry->entries["scale"] = 0.25f;
    plan.dictionary()->entries["vxRailwrightDict"] = entry;
    EXPECT_EQ(textOf(plan),
              R"({"format":"railwright-document","version":1,"name":"Plan","layers":[{"title":"Layer 1",)"
              R"("locked":false,"hidden":false,"art":[{"type":"path","locked":false,"hidden":false,"closed":false,)"
              R"("anchors":[{"p":[0,0],"in":[0,0],"out":[0,0]},{"p":[72,0.5],"in":[72,0.5],)"
              R"("out":[72,0.5]}],"stroke":{"color":{"gray":1},"width":1,"dash":[]},"fill":null}]}],)"
              R"("dictionary":{"vxRailwrightDict":{"type":"dict","value":{"scale":{"type":"real","value":0.25}}}}})"
              "\n");
}

// A document with something of every kind the format carries.
host::Document& richDocument(host::Application& app) {
    host::Document& d = app.newDocument("Yard \"East\"");
    d.layers().front()->title = "Track";
    ArtObject* group = d.addGroup();
    ArtObject* inner = d.addGroup(group);
    ArtObject* curve =
        d.addPath({{{0, 0}, {0, 0}, {10, -5}, true}, {{30, 10}, {20, 15}, {40, 5}, false}}, false, inner);
    hdi::core::PathStyle style;
    style.strokeVisible = true;
    style.stroke.color = ArtColor::rgb(0.25, 0.5, 1.0);
    style.stroke.width = 2.5;
    style.stroke.dash.values = {4, 2};
    style.stroke.dash.offset = 1;
    style.stroke.cap = hdi::core::RoundCap;
    style.stroke.join = hdi::core::BevelJoin;
    style.stroke.miterLimit = 4;
    style.fillVisible = true;
    style.fill.color = ArtColor(0.3);
    style.fill.overprint = true;
    style.evenOdd = true;
    style.resolution = 600;
    d.setStyle(curve, style);
    ArtObject* square = d.addPath(host::cornerAnchors({{0, 0}, {10, 0}, {10, 10}}), true, group);
    hdi::core::PathStyle fillOnly;
    fillOnly.fillVisible = true;
    d.setStyle(square, fillOnly);  // a fill of no colour
    d.setLocked(square, true);
    d.setHidden(inner, true);
    d.addPath(host::cornerAnchors({{1.0 / 3, 0.1}, {-0.0, 1e-300}, {123456789.123456789, -2.5e17}}));
    host::LayerNode* top = d.addLayer("Notes");
    d.addPath({}, false, top->group);
    top->locked = true;
    top->visible = false;
    DictionaryPtr nested = Dictionary::make();
    nested->entries = {{"real", 0.1f}, {"int", std::int32_t{-7}}, {"bool", true}, {"text", std::string("a\n\"b\"")}};
    d.dictionary()->entries = {{"nested", nested}, {"huge", std::numeric_limits<float>::max()}, {"\xc3\xa9", false}};
    return d;
}

TEST_F(DocumentFile, EverythingComesBackFromAFileInANewRun) {
    const std::string saved = textOf(richDocument(app()));
    std::string failure;
    ASSERT_TRUE(host::saveDocumentFile(*app().currentDocument(), tmp / "yard.json", failure)) << failure;
    app().reset();

    host::Document* d = app().openDocument(tmp / "yard.json", error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(app().currentDocument(), d);
    EXPECT_EQ(textOf(*d), saved);
    EXPECT_EQ(d->name(), "Yard \"East\"");
    ASSERT_EQ(d->layers().size(), 2u);
    EXPECT_EQ(d->layers()[0]->title, "Notes");
    EXPECT_TRUE(d->layers()[0]->locked);
    EXPECT_FALSE(d->layers()[0]->visible);
    EXPECT_EQ(d->currentLayer(), d->layers()[0].get());

    const std::vector<ArtObject*> paths = d->paths();  // topmost first
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_TRUE(paths[0]->segs().empty());
    const auto& exact = paths[1]->segs();
    EXPECT_EQ(exact[0].p.x, 1.0 / 3);
    EXPECT_EQ(exact[0].p.y, 0.1);
    EXPECT_TRUE(std::signbit(exact[1].p.x));
    EXPECT_EQ(exact[1].p.y, 1e-300);
    EXPECT_EQ(exact[2].p, (ArtboardPoint{123456789.123456789, -2.5e17}));
    EXPECT_TRUE(paths[2]->closed());
    EXPECT_TRUE(paths[2]->locked);
    EXPECT_EQ(paths[2]->style().fill.color.kind(), ArtColor::NoKind);
    EXPECT_TRUE(paths[3]->effectivelyHidden());
    EXPECT_FALSE(paths[3]->segs()[1].corner);
    EXPECT_EQ(paths[3]->segs()[1].in, (ArtboardPoint{20, 15}));
    EXPECT_EQ(paths[3]->style().stroke.dash.values, (std::vector<double>{4, 2}));
    EXPECT_EQ(paths[3]->style().stroke.cap, hdi::core::RoundCap);
    EXPECT_TRUE(paths[3]->style().evenOdd);

    const auto& nested = std::get<DictionaryPtr>(d->dictionary()->entries.at("nested"));
    EXPECT_EQ(std::get<float>(nested->entries.at("real")), 0.1f);
    EXPECT_EQ(std::get<std::string>(nested->entries.at("text")), "a\n\"b\"");
    EXPECT_EQ(std::get<std::int32_t>(nested->entries.at("int")), -7);
    EXPECT_EQ(std::get<float>(d->dictionary()->entries.at("huge")), std::numeric_limits<float>::max());
}

TEST_F(DocumentFile, ARealIsWrittenAsTheFloatItIs) {
    doc->dictionary()->entries["x"] = 0.1f;
    EXPECT_NE(textOf(*doc).find(R"("x":{"type":"real","value":0.10000000149011612})"), std::string::npos);
}

TEST_F(DocumentFile, WhatTheFormatCannotCarryIsNotSaved) {
    writeFile(tmp / "old.json", "old");
    doc->dictionary()->entries["x"] = std::numeric_limits<float>::infinity();
    std::string failure;
    EXPECT_FALSE(host::saveDocumentFile(*doc, tmp / "old.json", failure));
    EXPECT_EQ(failure, "dictionary[\"x\"]: holds a number that is not finite");
    EXPECT_EQ(readFile(tmp / "old.json"), "old");
    EXPECT_FALSE(host::saveDocumentFile(app().newDocument("ok"), tmp / "missing" / "x.json", failure));
    EXPECT_EQ(failure, "No such file or directory");
}

// Whatever is saved opens again, so what a file may not hold is not saved either.
TEST_F(DocumentFile, NothingBeyondTheReadersLimitsIsSaved) {
    std::string text, failure;
    hdi::core::PathStyle dashed = doc->currentStyle;
    dashed.stroke.dash.values.assign(host::kMaxDashValues + 1, 1.0);
    doc->setStyle(line({{0, 0}, {1, 1}}), dashed);
    EXPECT_FALSE(host::writeDocumentText(*doc, text, failure));
    EXPECT_EQ(failure, "layers[0].art[0]: the stroke has more than 64 dash lengths");

    host::Document& deep = app().newDocument("deep");
    ArtObject* group = nullptr;
    for (std::size_t i = 0; i <= host::kMaxDocumentNesting; ++i) group = deep.addGroup(group);
    EXPECT_FALSE(host::writeDocumentText(deep, text, failure));
    EXPECT_NE(failure.find("groups are nested deeper than 100 levels"), std::string::npos) << failure;
}

// A document whose layer holds groups nested that deep, with a path at the bottom.
std::string nestedGroups(int depth) {
    std::string art =
        R"({"type":"path","locked":false,"hidden":false,"closed":false,"anchors":[],"stroke":null,"fill":null})";
    for (int i = 0; i < depth; ++i) art = R"({"type":"group","locked":false,"hidden":false,"art":[)" + art + "]}";
    return R"({"format":"railwright-document","version":1,"name":"n","layers":[{"title":"L","locked":false,)"
           R"("hidden":false,"art":[)" +
           art + R"(]}],"dictionary":{}})";
}

TEST_F(DocumentFile, GroupsNestedToTheLimitOpen) {
    ASSERT_NE(open(nestedGroups(100)), nullptr) << error;
    EXPECT_EQ(app().currentDocument()->pathCount(), 1u);
}

struct RefusedCase {
    const char* name;
    std::string text;
    const char* reason;  // a part of the error
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const std::string kHead = R"({"format":"railwright-document","version":1,"name":"n",)";
const std::string kLayerHead =
    kHead + R"("dictionary":{},"layers":[{"title":"L","locked":false,"hidden":false,"art":[)";
std::string withArt(const std::string& art) { return kLayerHead + art + "]}]}"; }
std::string withPath(const std::string& members) {
    return withArt(R"({"type":"path","locked":false,"hidden":false,"closed":false,)" + members + "}");
}
std::string withEntry(const std::string& entry) {
    return kHead + R"("layers":[{"title":"L","locked":false,"hidden":false,"art":[]}],"dictionary":{"k":)" + entry +
           "}}";
}
std::string manyAnchors(std::size_t count) {
    std::string anchors;
    for (std::size_t i = 0; i < count; ++i)
        anchors += std::string(i ? "," : "") + R"({"p":[0,0],"in":[0,0],"out":[0,0]})";
    return withPath(R"("anchors":[)" + anchors + R"(],"stroke":null,"fill":null)");
}

class RefusedFile : public DocumentFile, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, NamesTheReasonAndChangesNothing) {
    const RefusedCase& c = GetParam();
    const std::size_t before = app().documents().size();
    EXPECT_EQ(open(c.text), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(app().documents().size(), before);
    EXPECT_EQ(app().currentDocument(), doc);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentFile, RefusedFile,
    testing::Values(
        RefusedCase{"Empty", "", "the file is not JSON: parse error at line 1, column 1"},
        RefusedCase{"CutShort", kLayerHead, "the file is not JSON"},
        RefusedCase{"TrailingText", withArt("") + "x", "the file is not JSON"},
        RefusedCase{"NumberOverflow", withPath(R"("anchors":[{"p":[1e400,0]}])"), "number overflow"},
        RefusedCase{"NotAnObject", "[1]", "the file holds no JSON object"},
        RefusedCase{"ForeignFormat", R"({"format":"svg","version":1})", "\"format\" is not \"railwright-document\""},
        RefusedCase{"NoFormat", R"({"version":1})", "lacks \"format\""},
        RefusedCase{"NewerVersion", R"({"format":"railwright-document","version":2})",
                    "\"version\" 2 is not supported (only version 1)"},
        RefusedCase{"VersionAsText", R"({"format":"railwright-document","version":"1"})", "\"version\" \"1\""},
        RefusedCase{"NoLayers", kHead + R"("dictionary":{}})", "lacks \"layers\""},
        RefusedCase{"ZeroLayers", kHead + R"("dictionary":{},"layers":[]})", "at least one layer"},
        RefusedCase{"NameNotText", R"({"format":"railwright-document","version":1,"name":3})",
                    "\"name\" is not a text"},
        RefusedCase{"LockedNotBoolean", withArt(R"({"type":"group","locked":"no","hidden":false,"art":[]})"),
                    "layers[0].art[0]: \"locked\" is not true or false"},
        RefusedCase{"UnknownArtType", withArt(R"({"type":"text","locked":false,"hidden":false})"),
                    "\"type\" \"text\" is neither \"group\" nor \"path\""},
        RefusedCase{"PointOfThree", withPath(R"("anchors":[{"p":[0,0,0],"in":[0,0],"out":[0,0]}])"),
                    "layers[0].art[0].anchors[0]: \"p\" is not an array of two numbers"},
        RefusedCase{"PointOfText", withPath(R"("anchors":[{"p":[0,"1"],"in":[0,0],"out":[0,0]}])"),
                    "p is not a number"},
        RefusedCase{"TooManyAnchors", manyAnchors(32768), "\"anchors\" holds 32768 anchors, more than 32767"},
        RefusedCase{
            "BothColours",
            withPath(R"("anchors":[],"fill":null,"stroke":{"color":{"gray":1,"rgb":[0,0,0]},"width":1,"dash":[]})"),
            "layers[0].art[0].stroke: \"color\" holds neither or both of \"gray\" and \"rgb\""},
        RefusedCase{"UnknownCap",
                    withPath(R"("anchors":[],"fill":null,"stroke":{"color":null,"width":1,"dash":[],"cap":"flat"})"),
                    "\"cap\" is \"flat\""},
        RefusedCase{"GroupsTooDeep", nestedGroups(101), "groups are nested deeper than 100 levels"},
        RefusedCase{"JsonTooDeep", std::string(100000, '[') + std::string(100000, ']'),
                    "nested deeper than any document"},
        RefusedCase{"RealOfText", withEntry(R"({"type":"real","value":"0.1"})"),
                    "dictionary[\"k\"]: \"value\" of a real is not a number"},
        RefusedCase{"IntBeyond32Bits", withEntry(R"({"type":"int","value":2147483648})"), "not a 32-bit integer"},
        RefusedCase{"IntWithFraction", withEntry(R"({"type":"int","value":1.5})"), "not a 32-bit integer"},
        RefusedCase{"UnknownEntryType", withEntry(R"({"type":"float","value":1})"), "\"type\" \"float\" is none of"},
        RefusedCase{"EntryWithoutValue", withEntry(R"({"type":"bool"})"), "dictionary[\"k\"]: lacks \"value\""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentFile, OnlyARegularFileWithinTheSizeLimitIsRead) {
    EXPECT_EQ(app().openDocument(tmp / "none.json", error), nullptr);
    EXPECT_EQ(error, "no such file");
    EXPECT_EQ(app().openDocument(tmp.path(), error), nullptr);
    EXPECT_EQ(error, "not a regular file");
    // A sparse file takes no room on the disk.
    writeFile(tmp / "big.json", "{");
    std::filesystem::resize_file(tmp / "big.json", host::kMaxDocumentFileBytes + 1);
    EXPECT_EQ(app().openDocument(tmp / "big.json", error), nullptr);
    EXPECT_EQ(error, "the file is larger than 64 MiB");
    EXPECT_EQ(app().documents().size(), 1u);
}

using DocumentFileOpening = testing_support::PluginHostTest;

// An opened file is adopted as any opened document is: the plug-ins hear of it; a refused one
// reaches nobody.
TEST_F(DocumentFileOpening, TellsThePluginsOfTheOpenedDocumentOnly) {
    testing_support::FakePlugin& plugin = load("A");
    plugins().startUp();
    std::vector<std::string> heard;
    plugin.plugin->dispatcher()->registerNotifier(
        hdi::core::Notifier(hdi::core::DocumentOpenedNotifierType,
                            testing_support::FnCallback([&] { heard.push_back(app().currentDocument()->name()); })));
    std::string error;
    ASSERT_TRUE(host::saveDocumentFile(*doc, tmp / "test.json", error)) << error;
    writeFile(tmp / "bad.json", "{}");

    EXPECT_EQ(app().openDocument(tmp / "bad.json", error), nullptr);
    EXPECT_TRUE(heard.empty());
    ASSERT_NE(app().openDocument(tmp / "test.json", error), nullptr) << error;
    EXPECT_EQ(heard, std::vector<std::string>{"Test"});
}

}  // namespace
