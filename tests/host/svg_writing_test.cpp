// SVG plans as written: numbers in their shortest text that reads back exactly, so that a plan is
// never larger than its document file, and the text streamed into the file as it is made, a
// refusal found on the way leaving the old file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "SvgSupport.h"
#include "host/DocumentFile.h"
#include "host/Svg.h"

namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;
using testing_support::readFile;
using testing_support::writeFile;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A number as the plan writes it, which SVG's grammar takes in path data and in attributes: no
// plus sign, no leading zeros, no trailing zeros in a fraction or zeros leading an exponent.
const std::regex kWrittenNumber("-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?(e-?[1-9][0-9]*)?");

struct NumberCase {
    double value;
    const char* written;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.written; }

class SvgNumberText : public testing::TestWithParam<NumberCase> {};

TEST_P(SvgNumberText, IsTheShortestTextThatReadsBackExactly) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(host::svgNumber(c.value), c.written);
    EXPECT_TRUE(std::regex_match(c.written, kWrittenNumber));
    EXPECT_TRUE(sameBits(std::strtod(c.written, nullptr), c.value));
}

INSTANTIATE_TEST_SUITE_P(Svg, SvgNumberText,
                         testing::Values(NumberCase{0.0, "0"}, NumberCase{-0.0, "-0"}, NumberCase{72.0, "72"},
                                         NumberCase{-3.0, "-3"}, NumberCase{0.75, "0.75"}, NumberCase{0.1, "0.1"},
                                         NumberCase{1.0 / 3, "0.3333333333333333"}, NumberCase{19.88234, "19.88234"},
                                         NumberCase{-0.00001, "-1e-5"}, NumberCase{100000, "1e5"},
                                         NumberCase{1e-7, "1e-7"}, NumberCase{9e307, "9e307"},
                                         NumberCase{-8.9e307, "-8.9e307"}, NumberCase{1e-300, "1e-300"},
                                         NumberCase{5e-324, "5e-324"},
                                         NumberCase{-2.2250738585072014e-308, "-2.2250738585072014e-308"},
                                         NumberCase{123456789.123456789, "123456789.12345679"},
                                         NumberCase{std::numeric_limits<double>::max(), "1.7976931348623157e308"}));

class SvgWriting : public testing_support::HostTest {};

// Every number of the path data reads back as the number the document holds.
TEST_F(SvgWriting, NumbersAcrossTheRangeReadBackEqualFromThePlan) {
    const std::vector<double> values{0.0, -0.0, 0.1, 1.0 / 3, -2.5, 1e-7, 1e-300, 5e-324, 9e307, -8e307, 72.0};
    std::vector<ArtboardPoint> points;
    for (std::size_t i = 0; i < values.size(); ++i) points.emplace_back(values[i], values[values.size() - 1 - i]);
    doc->addPath(host::cornerAnchors(points));
    const auto file = tmp / "numbers.svg";
    ASSERT_TRUE(testing_support::wroteSvg(*doc, file));
    EXPECT_TRUE(testing_support::isWellFormedXml(file));

    const std::string svg = readFile(file);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("<path d=\"M([^\"]*)\"")));
    std::string data = m[1].str();
    std::replace(data.begin(), data.end(), 'L', ' ');
    std::vector<double> read;
    std::istringstream numbers(data);
    for (std::string number; numbers >> number;) {
        EXPECT_TRUE(std::regex_match(number, kWrittenNumber)) << number;
        read.push_back(std::strtod(number.c_str(), nullptr));
    }
    ASSERT_EQ(read.size(), 2 * values.size()) << data;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(sameBits(read[2 * i], points[i].x)) << i << ": " << read[2 * i];
        EXPECT_TRUE(sameBits(read[2 * i + 1], points[i].y)) << i << ": " << read[2 * i + 1];
    }
    ASSERT_TRUE(
        std::regex_search(svg, m, std::regex("viewBox=\"([^\"]*)\" width=\"([^\"]*)pt\" height=\"([^\"]*)pt\"")));
    for (const std::string& number : {m[2].str(), m[3].str()}) EXPECT_TRUE(std::regex_match(number, kWrittenNumber));
}

// Paths of curves whose anchors and handles lie near the largest numbers, as a hostile or
// generated document may hold them; the span stays finite.
void addLargeNumberPaths(host::Document& doc, int paths, int anchors) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> magnitude(8.0e307, 8.9e307);
    std::bernoulli_distribution negative;
    const auto number = [&] { return negative(rng) ? -magnitude(rng) : magnitude(rng); };
    for (int p = 0; p < paths; ++p) {
        std::vector<ArtboardSegPoint> segs;
        for (int a = 0; a < anchors; ++a)
            segs.emplace_back(ArtboardPoint(number(), number()), ArtboardPoint(number(), number()),
                              ArtboardPoint(number(), number()), true);
        doc.addPath(segs);
    }
}

TEST_F(SvgWriting, APlanOfLargeNumbersIsNoLargerThanItsDocumentFile) {
    addLargeNumberPaths(*doc, 2, 2000);
    std::string error;
    ASSERT_TRUE(host::saveDocumentFile(*doc, tmp / "plan.json", error)) << error;
    ASSERT_TRUE(testing_support::wroteSvg(*doc, tmp / "plan.svg"));
    EXPECT_LE(std::filesystem::file_size(tmp / "plan.svg"), std::filesystem::file_size(tmp / "plan.json"));
}

// Chains of groups each inside the one before, as deep as a document file lets groups be nested,
// each chain ending in one path or empty: the plan's lines must not grow with their depth.
struct NestedCase {
    const char* name;
    bool endsInAPath;
};

void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

class SvgNestedGroups : public testing_support::HostTest, public testing::WithParamInterface<NestedCase> {};

TEST_P(SvgNestedGroups, APlanOfDeeplyNestedGroupsIsNoLargerThanItsDocumentFile) {
    for (int chain = 0; chain < 20; ++chain) {
        ArtObject* group = doc->addGroup();
        for (int depth = 1; depth < 99; ++depth) group = doc->addGroup(group);
        if (GetParam().endsInAPath) doc->addPath(host::cornerAnchors({{0, 0}, {36, chain + 0.5}}), false, group);
    }
    std::string error;
    ASSERT_TRUE(host::saveDocumentFile(*doc, tmp / "plan.json", error)) << error;
    ASSERT_TRUE(testing_support::wroteSvg(*doc, tmp / "plan.svg"));
    EXPECT_LE(std::filesystem::file_size(tmp / "plan.svg"), std::filesystem::file_size(tmp / "plan.json"));
    EXPECT_TRUE(testing_support::isWellFormedXml(tmp / "plan.svg"));
    // Shallow art keeps its indentation.
    EXPECT_NE(readFile(tmp / "plan.svg").find("\n    <g>\n      <g>\n        <g>\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Chains, SvgNestedGroups,
                         testing::Values(NestedCase{"EndingInAPath", true}, NestedCase{"Empty", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Some 3.5 MB of plan: a few pieces of what the writer hands on.
void addManyPaths(host::Document& doc) {
    for (int i = 0; i < 10000; ++i) {
        std::vector<ArtboardPoint> points;
        for (int k = 0; k < 10; ++k) points.emplace_back(i + k / 3.0, k + 0.5);
        doc.addPath(host::cornerAnchors(points));
    }
}

TEST_F(SvgWriting, TheTextIsHandedOnInPiecesAndTheFileHoldsExactlyIt) {
    addManyPaths(*doc);
    std::size_t total = 0, largest = 0;
    std::string error;
    ASSERT_TRUE(host::exportSvg(
        *doc,
        [&](std::string_view piece) {
            total += piece.size();
            largest = std::max(largest, piece.size());
            return true;
        },
        error))
        << error;
    EXPECT_GT(total, 2u << 20);
    EXPECT_LT(largest, 2u << 20) << "the plan is never held whole";
    ASSERT_TRUE(testing_support::wroteSvg(*doc, tmp / "plan.svg"));
    const std::string file = readFile(tmp / "plan.svg");
    EXPECT_EQ(file.size(), total);
    EXPECT_TRUE(file == testing_support::svgOf(*doc));
}

// The size of the pieces the writer hands on, which no piece may much exceed: a path's last
// segment and its style, or a character of a text, may follow the byte that fills a piece.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
constexpr std::size_t kPieceSlack = 4096;

std::string repeated(std::string_view text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out.append(text);
    return out;
}

// A document whose plan is some MiB of one thing; what the plan must hold of it.
struct StreamCase {
    const char* name;
    std::string (*make)(host::Document& doc, host::SvgOptions& options);
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

std::string nestedEmptyGroups(host::Document& doc, host::SvgOptions&) {
    for (int chain = 0; chain < 1000; ++chain) {
        ArtObject* group = doc.addGroup();
        for (int depth = 1; depth < 99; ++depth) group = doc.addGroup(group);
    }
    const std::string deepest(16, ' ');
    return deepest + "<g>\n" + deepest + "</g>\n";
}

std::string nameOfApostrophes(host::Document& doc, host::SvgOptions&) {
    doc.setName(std::string(std::size_t{3} << 20, '\''));
    return "<title>" + doc.name() + "</title>";
}

std::string nameOfAmpersands(host::Document& doc, host::SvgOptions&) {
    doc.setName(std::string(std::size_t{1} << 20, '&'));
    return "<title>" + repeated("&amp;", doc.name().size()) + "</title>";
}

std::string layerTitleOfMarkup(host::Document& doc, host::SvgOptions&) {
    doc.layers().front()->title = std::string(std::size_t{1} << 20, '<');
    return "<title>" + repeated("&lt;", doc.layers().front()->title.size()) + "</title>";
}

std::string annotationOfQuotes(host::Document&, host::SvgOptions& options) {
    options.annotations.push_back({std::string(std::size_t{3} << 20, '"'), {5, 5}, {}, 0, false, "test"});
    return "hanging\">" + options.annotations.back().text + "</text>";
}

class SvgStreaming : public SvgWriting, public testing::WithParamInterface<StreamCase> {};

TEST_P(SvgStreaming, HandsOnPiecesNoneMuchLargerThanAPiece) {
    host::SvgOptions options;
    const std::string shown = GetParam().make(*doc, options);
    std::string whole, error;
    std::size_t pieces = 0, largest = 0;
    ASSERT_TRUE(host::exportSvg(
        *doc,
        [&](std::string_view piece) {
            ++pieces;
            largest = std::max(largest, piece.size());
            whole.append(piece);
            return true;
        },
        error, options))
        << error;
    EXPECT_GE(pieces, 3u);
    EXPECT_LE(largest, kPieceBytes + kPieceSlack);
    EXPECT_NE(whole.find(shown), std::string::npos);
    EXPECT_EQ(testing_support::xmlFault(whole), "");
}

INSTANTIATE_TEST_SUITE_P(Plans, SvgStreaming,
                         testing::Values(StreamCase{"NestedEmptyGroups", nestedEmptyGroups},
                                         StreamCase{"NameOfApostrophes", nameOfApostrophes},
                                         StreamCase{"NameOfAmpersands", nameOfAmpersands},
                                         StreamCase{"LayerTitleOfMarkup", layerTitleOfMarkup},
                                         StreamCase{"AnnotationOfQuotes", annotationOfQuotes}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SvgWriting, AFaultAtTheEndLeavesTheOldFileWholeAndNothingBeside) {
    addManyPaths(*doc);
    // A path never holds such a number, but an annotation may; it is written last, after pieces
    // of the plan have gone to the file.
    host::SvgOptions options;
    options.annotations.push_back({"No. 6", {std::nan(""), 0}, {}, 0, false, "track"});
    const std::string why = "annotations[0]: holds a number that is not finite";

    std::size_t handedOn = 0;
    std::string error;
    EXPECT_FALSE(host::exportSvg(
        *doc,
        [&handedOn](std::string_view piece) {
            handedOn += piece.size();
            return true;
        },
        error, options));
    EXPECT_GT(handedOn, 1u << 20);
    EXPECT_EQ(error, why);

    const auto plans = tmp / "plans";
    std::filesystem::create_directories(plans);
    writeFile(plans / "plan.svg", "the old plan");
    error.clear();
    EXPECT_FALSE(host::writeSvg(*doc, plans / "plan.svg", error, options));
    EXPECT_EQ(error, why);
    EXPECT_EQ(readFile(plans / "plan.svg"), "the old plan");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(plans), std::filesystem::directory_iterator()), 1);

    // Nor is a folder made for a plan that is refused.
    error.clear();
    EXPECT_FALSE(host::writeSvg(*doc, tmp / "new" / "plan.svg", error, options));
    EXPECT_EQ(error, why);
    EXPECT_FALSE(std::filesystem::exists(tmp / "new"));
}

// The extent is known before anything is written, but a number that is not finite is still the
// fault named first, as it is found first when the plan is made.
TEST_F(SvgWriting, ANumberThatIsNotFiniteIsNamedBeforeAnExtentTooLarge) {
    line({{-1.7e308, 0}, {-1.7e308, 10}});
    line({{1.7e308, 0}, {1.7e308, 10}});
    host::SvgOptions options;
    options.annotations.push_back({"No. 6", {0, std::nan("")}, {}, 0, false, "track"});
    std::string svg, error;
    EXPECT_FALSE(host::exportSvg(*doc, svg, error, options));
    EXPECT_EQ(error, "annotations[0]: holds a number that is not finite");
}

}  // namespace
