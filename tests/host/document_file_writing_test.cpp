// Document files as written: numbers in their shortest text that reads back exactly, texts
// escaped as the JSON library escapes them, and what a file cannot carry refused with the fault
// that comes first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "HostFixture.h"
#include "host/DocumentFile.h"

namespace {

using hdi::core::ArtboardPoint;
using host::Dictionary;

std::string textOf(const host::Document& doc) {
    std::string text, error;
    EXPECT_TRUE(host::writeDocumentText(doc, text, error)) << error;
    return text;
}

std::unique_ptr<host::Document> reopened(const std::string& text) {
    std::string error;
    std::unique_ptr<host::Document> doc = host::readDocumentText(text, error);
    EXPECT_NE(doc, nullptr) << error;
    return doc;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct NumberCase {
    double value;
    const char* written;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.written; }

class WrittenNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(WrittenNumber, IsTheShortestTextThatReadsBackExactly) {
    const NumberCase& c = GetParam();
    host::Document doc("n");
    doc.addPath(host::cornerAnchors({{c.value, 1}}));
    const std::string text = textOf(doc);
    EXPECT_NE(text.find(std::string(R"("p":[)") + c.written + ",1]"), std::string::npos) << text;
    const std::unique_ptr<host::Document> back = reopened(text);
    ASSERT_NE(back, nullptr);
    const double read = back->paths().at(0)->segs().at(0).p.x;
    EXPECT_TRUE(sameBits(read, c.value)) << read;
}

INSTANTIATE_TEST_SUITE_P(DocumentFile, WrittenNumber,
                         testing::Values(NumberCase{0.0, "0"}, NumberCase{-0.0, "-0.0"}, NumberCase{72.0, "72"},
                                         NumberCase{-3.0, "-3"}, NumberCase{0.5, "0.5"}, NumberCase{0.1, "0.1"},
                                         NumberCase{1.0 / 3, "0.3333333333333333"}, NumberCase{1000, "1000"},
                                         NumberCase{123456789.123456789, "123456789.12345679"},
                                         NumberCase{100000, "1e5"}, NumberCase{1e21, "1e21"}, NumberCase{1e-7, "1e-7"},
                                         NumberCase{-2.5e17, "-2.5e17"}, NumberCase{0.000123, "0.000123"},
                                         NumberCase{5e-324, "5e-324"},
                                         NumberCase{std::numeric_limits<double>::max(), "1.7976931348623157e308"},
                                         NumberCase{9223372036854775808.0, "9223372036854775808"},
                                         NumberCase{-9223372036854775808.0, "-9223372036854775808"},
                                         NumberCase{18446744073709551616.0, "18446744073709551616"}));

// Every character the JSON library escapes, and some it leaves, in every kind of text a document
// has: its name, a layer title, a dictionary key and a dictionary text.
TEST(DocumentFileTexts, AreEscapedAsTheJsonLibraryEscapesThem) {
    std::string all;
    for (int c = 1; c < 0x80; ++c) all += static_cast<char>(c);
    all += "\xc2\x80\xc2\x9f \xc3\xa9 \xe2\x80\xa8 \xf0\x9f\x9a\x82";
    host::Document doc(all);
    doc.layers().front()->title = all;
    doc.dictionary()->entries[all] = all;
    const std::string text = textOf(doc);
    const std::string json = nlohmann::json(all).dump();
    EXPECT_NE(text.find(R"("name":)" + json + ","), std::string::npos) << text;
    EXPECT_NE(text.find(R"("title":)" + json + ","), std::string::npos) << text;
    EXPECT_NE(text.find(json + R"(:{"type":"string","value":)" + json + "}"), std::string::npos) << text;
    const std::unique_ptr<host::Document> back = reopened(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name(), all);
    EXPECT_EQ(textOf(*back), text);
}

// A member left out of the file reads back as its default, so negative zero, which equals it,
// is written all the same.
TEST(DocumentFileMembers, NegativeZeroIsWrittenAndOpensWithItsSign) {
    host::Document doc("n");
    ArtObject* path = doc.addPath(host::cornerAnchors({{0, 0}, {1, 1}}));
    hdi::core::PathStyle style = path->style();
    style.stroke.dash.offset = -0.0;
    style.stroke.miterLimit = -0.0;
    style.resolution = -0.0;
    doc.setStyle(path, style);
    const std::string text = textOf(doc);
    for (const char* member : {R"("dashOffset":-0.0)", R"("miterLimit":-0.0)", R"("resolution":-0.0)"})
        EXPECT_NE(text.find(member), std::string::npos) << member << " in " << text;
    const std::unique_ptr<host::Document> back = reopened(text);
    ASSERT_NE(back, nullptr);
    const hdi::core::PathStyle& read = back->paths().at(0)->style();
    EXPECT_TRUE(std::signbit(read.stroke.dash.offset));
    EXPECT_TRUE(std::signbit(read.stroke.miterLimit));
    EXPECT_TRUE(std::signbit(read.resolution));
    EXPECT_EQ(textOf(*back), text);
}

// A save refused deep in the document names the place as shortly as the reader would.
TEST(DocumentFileMembers, ARefusedSaveNamesADeepPlaceShortly) {
    host::Document doc("n");
    const std::string key(200, '\x1b');
    host::DictionaryPtr inner = doc.dictionary();
    for (int i = 0; i < 101; ++i) {
        host::DictionaryPtr nested = Dictionary::make();
        inner->entries[key] = nested;
        inner = nested;
    }
    std::string shown;
    for (int i = 0; i < 13; ++i) shown += "\\u001b";
    std::string text, error;
    EXPECT_FALSE(host::writeDocumentText(doc, text, error));
    EXPECT_EQ(error, "dictionary...[\"" + shown + "\"...]: dictionaries are nested deeper than 100 levels");
}

struct UnsavableCase {
    const char* name;
    const char* text;  // put in the name, a layer title, a dictionary key and a dictionary text
};

void PrintTo(const UnsavableCase& c, std::ostream* os) { *os << c.name; }

class UnsavableText : public testing::TestWithParam<UnsavableCase> {};

TEST_P(UnsavableText, IsRefusedWhereverItIsUnlessAnotherFaultComesFirst) {
    const std::string bad = std::string("ok ") + GetParam().text;
    for (int where = 0; where < 4; ++where) {
        host::Document doc("n");
        if (where == 0) doc.setName(bad);
        if (where == 1) doc.layers().front()->title = bad;
        if (where == 2) doc.dictionary()->entries[bad] = true;
        if (where == 3) doc.dictionary()->entries["k"] = bad;
        std::string text, error;
        EXPECT_FALSE(host::writeDocumentText(doc, text, error));
        EXPECT_EQ(error, "a text of the document is not UTF-8") << where;
        // A number the format cannot carry, written after the text, is named instead.
        doc.dictionary()->entries["z"] = std::numeric_limits<float>::infinity();
        EXPECT_FALSE(host::writeDocumentText(doc, text, error));
        EXPECT_EQ(error, "dictionary[\"z\"]: holds a number that is not finite") << where;
    }
}

INSTANTIATE_TEST_SUITE_P(DocumentFile, UnsavableText,
                         testing::Values(UnsavableCase{"StrayByte", "\xff"}, UnsavableCase{"CutShort", "\xc3"},
                                         UnsavableCase{"ContinuationAlone", "\x80 x"},
                                         UnsavableCase{"Overlong", "\xc0\xaf"},
                                         UnsavableCase{"Surrogate", "\xed\xa0\x80"},
                                         UnsavableCase{"BeyondUnicode", "\xf4\x90\x80\x80"}),
                         [](const testing::TestParamInfo<UnsavableCase>& info) { return info.param.name; });

TEST(DocumentFileSize, ADocumentLargerThanAFileMayBeIsRefusedAfterAnyOtherFault) {
    host::Document doc("n");
    doc.dictionary()->entries["huge"] = std::string(host::kMaxDocumentFileBytes, 'x');
    std::string text, error;
    EXPECT_FALSE(host::writeDocumentText(doc, text, error));
    EXPECT_EQ(error, "the document is larger than a document file may be (64 MiB)");
    doc.dictionary()->entries["later"] = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(host::writeDocumentText(doc, text, error));
    EXPECT_EQ(error, "dictionary[\"later\"]: holds a number that is not finite");
}

// A compact file as another tool writes it, with whole-number and real coordinates, saves to
// about its own size and opens again to the same document: whatever opens also saves.
TEST(DocumentFileSize, ACompactFileSavesToAboutItsSizeAndOpensAgainTheSame) {
    std::string anchors;
    for (int i = 0; i < 2000; ++i) {
        const std::string x = std::to_string(i % 700), y = std::to_string(i % 13) + ".25";
        const std::string real = std::to_string(i) + ".1";
        if (i) anchors += ',';
        anchors += R"({"p":[)" + x + "," + y + R"(],"in":[)" + real + "," + x + R"(],"out":[-)" + x + ",0]}";
    }
    const std::string text =
        R"({"format":"railwright-document","version":1,"name":"Yard","layers":[{"title":"Track","locked":false,)"
        R"("hidden":false,"art":[{"type":"path","locked":false,"hidden":false,"closed":false,"anchors":[)" +
        anchors +
        R"(],"stroke":{"color":{"gray":1},"width":1,"dash":[]},"fill":null}]}],"dictionary":{"scale":)"
        R"({"type":"real","value":0.25},"count":{"type":"int","value":3}}})"
        "\n";
    const std::unique_ptr<host::Document> doc = reopened(text);
    ASSERT_NE(doc, nullptr);
    const std::string saved = textOf(*doc);
    EXPECT_LE(static_cast<double>(saved.size()), 1.03 * static_cast<double>(text.size())) << saved.substr(0, 400);
    const std::unique_ptr<host::Document> again = reopened(saved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->paths().at(0)->segs(), doc->paths().at(0)->segs());
    EXPECT_EQ(*again->dictionary(), *doc->dictionary());
    EXPECT_EQ(textOf(*again), saved);
}

// A save streams the text into the file as it is made, so a large document is never held whole;
// a fault found after some of it reached the file still leaves the old file as it was.
class DocumentFileStreamed : public testing::Test {
protected:
    // Some 2.5 MB of text: a few pieces of what the writer hands on.
    static void fill(host::Document& doc) {
        for (int i = 0; i < 10000; ++i) doc.addPath(host::cornerAnchors({{i + 0.1, 1.5}, {i + 20.7, 3.25}}));
    }

    testing_support::TempDir dir;
};

TEST_F(DocumentFileStreamed, TheFileHoldsExactlyTheDocumentsText) {
    host::Document doc("large");
    fill(doc);
    const std::string text = textOf(doc);
    ASSERT_GT(text.size(), 2u << 20);
    std::string error;
    ASSERT_TRUE(host::saveDocumentFile(doc, dir / "plan.json", error)) << error;
    EXPECT_TRUE(testing_support::readFile(dir / "plan.json") == text);
}

TEST_F(DocumentFileStreamed, AFaultAtTheEndLeavesTheOldFileWholeAndNothingBeside) {
    testing_support::writeFile(dir / "plan.json", "the old plan");
    host::Document doc("large");
    fill(doc);
    // The dictionary is written last, after pieces of the text have gone to the file.
    doc.dictionary()->entries["late"] = std::numeric_limits<float>::infinity();
    std::size_t handedOn = 0;
    std::string error;
    EXPECT_FALSE(host::writeDocumentText(
        doc,
        [&handedOn](std::string_view piece) {
            handedOn += piece.size();
            return true;
        },
        error));
    EXPECT_GT(handedOn, 1u << 20);
    EXPECT_EQ(error, "dictionary[\"late\"]: holds a number that is not finite");

    error.clear();
    EXPECT_FALSE(host::saveDocumentFile(doc, dir / "plan.json", error));
    EXPECT_EQ(error, "dictionary[\"late\"]: holds a number that is not finite");
    EXPECT_EQ(testing_support::readFile(dir / "plan.json"), "the old plan");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
