/*
 * Tests the host's SVG export: which paths and layers are written and how, and that text from the
 * document is escaped or dropped so the output stays well-formed XML. It also checks that layer
 * ids stay unique XML names, that extents and numbers that are not finite are refused, and that a
 * failed save leaves any old file and folder as they were. exportSvg writes into a string and
 * writeSvg writes to a file; both return false and set a message in error. Failures of the atomic
 * write are injected by a probe that is swapped in for one save and then restored.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>
#include <set>
#include <utility>

#include "HostFixture.h"
#include "SvgSupport.h"
#include "hdi/core/Art.h"
#include "host/AtomicFile.h"
#include "host/Svg.h"

using namespace hdi::core;
using testing_support::isWellFormedXml;
using testing_support::readFile;
using testing_support::svgOf;
using testing_support::writeFile;
using testing_support::wroteSvg;

namespace {

class SvgTest : public testing_support::HostTest {};

TEST_F(SvgTest, WritesEveryVisiblePathWithItsAnchorsHandlesAndStroke) {
    ArtObject* track = line({{0, 0}, {100, 0}});
    PathStyle style;
    style.strokeVisible = true;
    style.stroke.width = 0.75;
    style.stroke.color = ArtColor(1.0);
    doc->setStyle(track, style);

    // Each ArtboardSegPoint is an anchor, an in handle and an out handle. The curve is written as
    // C with the first anchor's out handle, then the second anchor's in handle, then the second
    // anchor: C19.8823 0 36 -16.1177 36 -36. The coordinates go in unchanged, with no flip of y.
    ArtObject* curve = doc->addPath({ArtboardSegPoint({0, 0}, {0, 0}, {19.8823, 0}, false),
                                     ArtboardSegPoint({36, -36}, {36, -16.1177}, {36, -55.8823}, false)});
    // The style is reused, so the curve keeps width 0.75 and adds a red stroke and a dash array,
    // which is written as 4,2.
    style.stroke.color = ArtColor::rgb(1, 0, 0);
    style.stroke.dash.values = {4, 2};
    doc->setStyle(curve, style);

    // A closed path of three anchors is written with a segment back to its first anchor before Z.
    ArtObject* box = line({{10, 10}, {20, 10}, {20, 20}}, true);
    PathStyle filled = box->style();
    filled.fillVisible = true;
    // ArtColor(1.0) comes out as #000000 and ArtColor(0.25) as #bfbfbf, so a single value is an
    // amount of black. For 0.25, 1 - 0.25 = 0.75, and 0.75 × 255 rounds to 191, which is bf in
    // hex.
    filled.fill.color = ArtColor(0.25);
    doc->setStyle(box, filled);

    // Only this path's coordinates could put 600 into the output, so its absence shows the path
    // was skipped.
    ArtObject* hidden = line({{500, 500}, {600, 600}});
    doc->setHidden(hidden, true);

    const std::string svg = svgOf(*doc);
    EXPECT_NE(svg.find("<path d=\"M0 0 L100 0\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.75\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<path d=\"M0 0 C19.8823 0 36 -16.1177 36 -36\" fill=\"none\" stroke=\"#ff0000\" "
                       "stroke-width=\"0.75\" stroke-dasharray=\"4,2\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<path d=\"M10 10 L20 10 L20 20 L10 10 Z\" fill=\"#bfbfbf\" stroke=\"#000000\""),
              std::string::npos)
        << svg;
    EXPECT_EQ(svg.find("600"), std::string::npos);  // hidden art is left out
    // Paint order: the first path drawn is written first, so later ones paint over it.
    EXPECT_LT(svg.find("L100 0"), svg.find("C19.8823"));
}

TEST_F(SvgTest, OutputIsWellFormedXml) {
    // The second layer's title holds markup characters, which must come out as entities inside its
    // title element.
    doc->addLayer("Track & <yard>");
    line({{0, 0}, {10, 10}});
    const auto file = tmp / "out" / "doc.svg";
    ASSERT_TRUE(wroteSvg(*doc, file));
    EXPECT_TRUE(isWellFormedXml(file));
    EXPECT_NE(readFile(file).find("<g id=\"layer-2\">\n    <title>Track &amp; &lt;yard&gt;</title>\n"), std::string::npos)
        << readFile(file);
}

// The check the tests below rely on finds what is not well-formed.
TEST(XmlCheck, FindsWhatIsNotWellFormed) {
    // Well-formed input gives an empty fault string; an XML declaration, character references and
    // single-quoted attributes are all accepted.
    EXPECT_EQ(testing_support::xmlFault("<?xml version=\"1.0\"?>\n<a b=\"&amp;&#10;\" c='&#x9;'><d/>t&lt;</a>\n"), "");
    // Each of these must be reported: empty input, unclosed or mismatched tags, a raw < in a
    // value, unknown or disallowed references, a bare &, bytes XML does not allow, a repeated
    // attribute, two roots, ]]> in text, an unquoted value, and attributes with no space between
    // them.
    for (const std::string& bad : std::vector<std::string>{
             "", "<a>", "<a></b>", "<a b=\"<\"/>", "<a>&bogus;</a>", "<a>&#0;</a>", "<a>&#xFFFE;</a>", "<a>&</a>",
             std::string("<a>\0</a>", 8), "<a>\x01</a>", "<a>\xff</a>", "<a>\xc0\xaf</a>", "<a>\xef\xbf\xbe</a>",
             "<a b='1' b='2'/>", "<a/><b/>", "<a>]]></a>", "<a b=c/>", "<a b='1'c='2'/>"})
        EXPECT_NE(testing_support::xmlFault(bad), "") << bad;
}

// A text from outside as the document's name, a layer's title and an annotation, and what the
// SVG holds of it as element content.
struct HostileText {
    // The case's name, used to name the test and to print the parameter.
    const char* name;
    // The raw text placed into the document's name, a layer's title and an annotation.
    std::string text;
    // The element content that must result once markup is escaped and disallowed characters are
    // dropped; empty means nothing is left.
    std::string content;
};

// Prints only the case's name, so a failure report does not hold the raw bytes of the text.
void PrintTo(const HostileText& t, std::ostream* os) { *os << t.name; }

class SvgText : public SvgTest, public testing::WithParamInterface<HostileText> {};

TEST_P(SvgText, IsWrittenAsXmlAllowsIt) {
    const HostileText& t = GetParam();
    // The text goes into three places: the new document's name, the title of its second layer, and
    // an annotation.
    host::Document& named = app().newDocument(t.text);
    named.addLayer(t.text);
    named.addPath(host::cornerAnchors({{0, 0}, {10, 10}}));
    host::SvgOptions options;
    options.annotations.push_back({t.text, Point(5, 5), Color::red, 0, false, "test"});
    const auto file = tmp / "hostile.svg";
    ASSERT_TRUE(wroteSvg(named, file, options));
    const std::string svg = readFile(file);
    // A text of which nothing is left gives no title at all, rather than an empty one.
    const std::string title = t.content.empty() ? "" : "<title>" + t.content + "</title>\n";
    // The document's title, if there is one, must sit right after the opening svg tag, whose last
    // attribute ends in pt, and before the first layer's group.
    EXPECT_NE(svg.find("pt\">\n" + (title.empty() ? "" : "  " + title) + "  <g id=\"layer-1\">"), std::string::npos)
        << svg;
    // The second layer's group carries the same title; without one, its first child is the path.
    EXPECT_NE(svg.find("<g id=\"layer-2\">\n    " + title + (title.empty() ? "<path" : "")), std::string::npos) << svg;
    // An annotation is drawn line by line, so only a text of one line shows whole.
    if (t.text.find_first_of("\r\n") == std::string::npos) {
        // The text element is matched right after its opening tag, which ends with an attribute
        // value of hanging.
        EXPECT_NE(svg.find("hanging\">" + t.content + "</text>"), std::string::npos) << svg;
    }
    EXPECT_TRUE(isWellFormedXml(file));
}

// Markup becomes entities, including the > of ]]>. Quotes, tabs and line feeds stay as they are in
// element content, a carriage return is kept as a character reference, and characters or byte
// sequences XML does not allow are dropped rather than replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgText,
    testing::Values(HostileText{"Markup", "Track & <yard> ]]>", "Track &amp; &lt;yard&gt; ]]&gt;"},
                    HostileText{"Quotes", "say \"hi\" 'there'", "say \"hi\" 'there'"},
                    HostileText{"Nul", std::string("nul\0in", 6), "nulin"},
                    HostileText{"Controls", "\x01\x08\x0b\x0c\x1b[2J\x1f!", "[2J!"},
                    HostileText{"Tab", "tab\there", "tab\there"},
                    HostileText{"LineFeed", "two\nlines", "two\nlines"},
                    HostileText{"CarriageReturn", "cr\rhere", "cr&#13;here"},
                    HostileText{"NotUtf8", "\xff\xfe bad \x80", " bad "},
                    HostileText{"CutSequence", "cut \xc3", "cut "},
                    HostileText{"Overlong", "over\xc0\xaflong", "overlong"},
                    HostileText{"Surrogate", "half \xed\xa0\x80!", "half !"},
                    HostileText{"NonCharacters", "not \xef\xbf\xbe\xef\xbf\xbf!", "not !"},
                    HostileText{"AllowedAsTheyAre",
                                "Gr\xc3\xb6\xc3\x9f\x65 \xe2\x9c\x93 \xf0\x9d\x84\x9e \xc2\x85\x7f \xef\xbf\xbd",
                                "Gr\xc3\xb6\xc3\x9f\x65 \xe2\x9c\x93 \xf0\x9d\x84\x9e \xc2\x85\x7f \xef\xbf\xbd"},
                    HostileText{"NothingLeft", std::string("\0\x01", 2), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Layer titles as a user may give them, bottom-most first, and each as its <title> holds it (none
// for a title that keeps no character XML allows).
struct LayerTitles {
    // The case's name, used to name the test and to print the parameter.
    const char* name;
    // For each layer, bottom-most first: the title that is set, and the content its title element
    // must hold.
    std::vector<std::pair<std::string, std::string>> titles;
};

void PrintTo(const LayerTitles& t, std::ostream* os) { *os << t.name; }

class SvgLayerIds : public SvgTest, public testing::WithParamInterface<LayerTitles> {};

TEST_P(SvgLayerIds, AreUniqueXmlNamesAndEachTitleIsItsGroupsTitle) {
    const auto& titles = GetParam().titles;
    host::Document& d = app().newDocument("Plan");
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // The document already has one layer, so its title is set in place; each later title gets
        // a new layer.
        if (i == 0) d.layers().front()->title = titles[i].first;
        else d.addLayer(titles[i].first);
        // Each layer gets a path of its own, its end point set apart from the others by i + 0.5.
        d.addPath(host::cornerAnchors({{0, 0}, {10, i + 0.5}}));
    }
    host::SvgOptions options;
    options.annotations.push_back({"R 30", Point(5, 5), Color::red, 0, false, "test"});
    const auto file = tmp / "layers.svg";
    ASSERT_TRUE(wroteSvg(d, file, options));
    const std::string svg = readFile(file);

    // Every id attribute in the output must be an XML name that starts with a letter, and no id
    // may be repeated.
    const std::regex id(" id=\"([^\"]*)\"");
    std::set<std::string> ids;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), id); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        EXPECT_TRUE(std::regex_match(name, std::regex("[A-Za-z][-A-Za-z0-9_.]*"))) << name;
        EXPECT_TRUE(ids.insert(name).second) << name << " is repeated";
    }
    // The paths carry no id, so the count is one id per layer plus one for the annotations group.
    EXPECT_EQ(ids.size(), titles.size() + 1) << svg;  // the layers and the annotations
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Groups are numbered from 1, bottom up by position, whatever their titles, so a title
        // such as layer-1 or Annotations does not change any id.
        const std::string group = "  <g id=\"layer-" + std::to_string(i + 1) + "\">\n    ";
        const std::string title =
            titles[i].second.empty() ? std::string("<path") : "<title>" + titles[i].second + "</title>\n";
        EXPECT_NE(svg.find(group + title), std::string::npos) << i << "\n" << svg;
    }
    EXPECT_NE(svg.find("  <g id=\"Annotations\">\n"), std::string::npos);
    EXPECT_TRUE(isWellFormedXml(file));
}

// Repeated titles, spaces, leading digits and titles that copy an id leave the ids as they are. A
// title that keeps no character gets no title element, and one that keeps some holds just those
// characters.
INSTANTIATE_TEST_SUITE_P(
    Titles, SvgLayerIds,
    testing::Values(LayerTitles{"Repeated", {{"Track", "Track"}, {"Track", "Track"}, {"Track", "Track"}}},
                    LayerTitles{"Spaces", {{"Main line", "Main line"}, {" yard ", " yard "}}},
                    LayerTitles{"LeadingDigits", {{"1st", "1st"}, {"2", "2"}}},
                    LayerTitles{"Markup", {{"<&", "&lt;&amp;"}, {"\"a\" > 'b'", "\"a\" &gt; 'b'"}}},
                    LayerTitles{"Annotations", {{"Annotations", "Annotations"}, {"annotations", "annotations"}}},
                    LayerTitles{"Empty", {{"", ""}, {"layer-1", "layer-1"}}},
                    LayerTitles{"NothingXmlAllows", {{"\x01\x1b", ""}, {"\xef\xbf\xbe", ""}, {"\x01" "a", "a"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A hidden layer is not written, but keeps its number, so the others keep their ids.
TEST_F(SvgTest, AHiddenLayerKeepsItsNumber) {
    // Three layers with one path each; each layer is made current before its path is drawn.
    doc->addLayer("Middle");
    doc->addLayer("Top");
    for (std::size_t i = 0; i < doc->layers().size(); ++i) {
        doc->setCurrentLayer(doc->layers()[i].get());
        line({{0, 0}, {10, i + 0.5}});
    }
    // The middle layer is hidden, so its group, id and title are all left out while the top layer
    // stays layer-3.
    doc->layers()[1]->visible = false;
    const std::string svg = svgOf(*doc);
    EXPECT_NE(svg.find("<g id=\"layer-1\">\n    <title>Layer 1</title>"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("layer-2"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("Middle"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<g id=\"layer-3\">\n    <title>Top</title>"), std::string::npos) << svg;
}

// Every coordinate is finite, but the plan is wider than the largest number.
TEST_F(SvgTest, APlanWhoseExtentOverflowsIsRefusedAndNothingIsWritten) {
    // Each x is finite, but the width is about 3.4e308, which is beyond the largest double of
    // about 1.8e308, so it is infinite.
    line({{-1.7e308, 0}, {-1.7e308, 10}});
    line({{1.7e308, 0}, {1.7e308, 10}});
    // svg starts out as before, to show that a refused export leaves the output string untouched.
    std::string svg = "before", error;
    EXPECT_FALSE(host::exportSvg(*doc, svg, error));
    EXPECT_EQ(error, "the plan's extent is too large: its width or height is not a finite number");
    EXPECT_EQ(svg, "before");

    // A refused write must leave an existing file as it was and must not create a new one.
    writeFile(tmp / "old.svg", "old plan");
    error.clear();
    EXPECT_FALSE(host::writeSvg(*doc, tmp / "old.svg", error));
    EXPECT_EQ(error, "the plan's extent is too large: its width or height is not a finite number");
    EXPECT_EQ(readFile(tmp / "old.svg"), "old plan");
    EXPECT_FALSE(host::writeSvg(*doc, tmp / "new.svg", error));
    EXPECT_FALSE(std::filesystem::exists(tmp / "new.svg"));
}

TEST_F(SvgTest, AHugeButRepresentableExtentIsWrittenInFiniteNumbers) {
    // The x span from -1e308 to 7e307 is 1.7e308, which is still below the largest double, so the
    // plan can be written.
    line({{-1e308, -1e308}, {0, 0}});
    line({{7e307, 1}, {7e307, 7e307}});
    const auto file = tmp / "huge.svg";
    ASSERT_TRUE(wroteSvg(*doc, file));
    const std::string svg = readFile(file);
    const std::regex number("[-0-9.]+(?:e[-+]?[0-9]+)?|inf|nan");
    std::smatch m;
    // Takes the four viewBox numbers and the width. The number pattern also matches inf and nan,
    // so such text would be counted and would then fail the finite check.
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("viewBox=\"([^\"]*)\" width=\"([^\"]*)pt\"")));
    const std::string box = m[1].str() + " " + m[2].str();
    std::vector<double> values;
    for (auto it = std::sregex_iterator(box.begin(), box.end(), number); it != std::sregex_iterator(); ++it) {
        values.push_back(std::strtod(it->str().c_str(), nullptr));
    }
    ASSERT_EQ(values.size(), 5u) << box;
    // The viewBox begins 10 before the leftmost point, and its width is the span plus 20, a margin
    // of 10 on each side: 7e307 + 1e308 + 20. The width in pt equals the viewBox width.
    EXPECT_EQ(values[0], -1e308 - 10);
    EXPECT_EQ(values[2], 7e307 - -1e308 + 20);
    EXPECT_EQ(values[4], values[2]);
    for (double v : values) EXPECT_TRUE(std::isfinite(v)) << box;
    // The expected path text is built with svgNumber, so it matches however such large numbers are
    // written.
    EXPECT_NE(svg.find("<path d=\"M" + host::svgNumber(-1e308) + " " + host::svgNumber(-1e308) + " L0 0\""),
              std::string::npos);
    EXPECT_TRUE(isWellFormedXml(file));
}

// A path never holds such a number (the host refuses it where it would be made), so the plan's
// art holds none; an annotation may, and is named.
TEST_F(SvgTest, ANumberThatIsNotFiniteIsRefusedWithWhereItIs) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::string svg, error;

    line({{0, 0}, {10, 0}});
    ArtObject* group = doc->addGroup();
    doc->addPath(host::cornerAnchors({{0, 0}, {5, 5}}), false, group);
    // A path with a NaN coordinate is not made and nullptr is returned, and a style with an
    // infinite stroke width is refused, so the document stays exportable.
    EXPECT_EQ(doc->addPath(host::cornerAnchors({{0, 0}, {nan, 5}}), false, group), nullptr);
    PathStyle wide = doc->currentStyle;
    wide.strokeVisible = true;
    wide.stroke.width = inf;
    EXPECT_FALSE(doc->setStyle(doc->paths().back(), wide));
    ASSERT_TRUE(host::exportSvg(*doc, svg, error)) << error;

    doc->zoom = std::numeric_limits<double>::denorm_min();  // the annotation's font is infinitely tall
    host::SvgOptions options;
    options.annotations.push_back({"R 30", Point(5, 5), Color::red, 0, false, "test"});
    // The error names the annotation by its index in options.annotations.
    EXPECT_FALSE(host::exportSvg(*doc, svg, error, options));
    EXPECT_EQ(error, "annotations[0]: holds a number that is not finite");
}

// A save replaces the plan whole or leaves the old one as it was.
class SvgSaveFailing : public SvgTest, public testing::WithParamInterface<host::AtomicWriteStep> {};

// The probe fails the chosen step of the atomic write with ENOSPC and lets every other step pass;
// the error is that code's system message.
TEST_P(SvgSaveFailing, LeavesTheOldPlanWhole) {
    line({{0, 0}, {100, 0}});
    const auto file = tmp / "plans" / "plan.svg";
    // The first save makes the plans folder and writes the old plan that the failing save must
    // keep.
    ASSERT_TRUE(wroteSvg(*doc, file));
    const std::string old = readFile(file);
    line({{0, 50}, {100, 50}});
    const host::AtomicWriteProbe previous =
        host::setAtomicWriteProbe([](host::AtomicWriteStep step) { return step == GetParam() ? ENOSPC : 0; });
    std::string error;
    const bool saved = host::writeSvg(*doc, file, error);
    // The previous probe is restored right after the save, so later saves in the process are not
    // failed by it.
    host::setAtomicWriteProbe(previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(readFile(file), old);
    std::size_t files = 0;
    // Only the plan is left in the folder, so the temporary file made for the write was removed
    // after the failure.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(tmp / "plans")) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Steps, SvgSaveFailing,
                         testing::Values(host::AtomicWriteStep::Created, host::AtomicWriteStep::Written,
                                         host::AtomicWriteStep::Flushed, host::AtomicWriteStep::Closed));

TEST_F(SvgTest, ATargetThatIsNotARegularFileIsRefused) {
    line({{0, 0}, {100, 0}});
    std::string error;

    // A folder at the target path is refused and left as it is.
    std::filesystem::create_directories(tmp / "folder.svg");
    EXPECT_FALSE(host::writeSvg(*doc, tmp / "folder.svg", error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "folder.svg"));

    // A reader waits at the pipe, so that a save that opened it would not block but write into it.
    const auto pipe = tmp / "pipe.svg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The read end is opened without blocking, so the test goes on with no writer yet.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    error.clear();
    EXPECT_FALSE(host::writeSvg(*doc, pipe, error));
    EXPECT_EQ(error, "not a regular file");
    char byte = 0;
    // A read that returns 0 or -1 shows that no byte went into the pipe.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the pipe";
    ::close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));

    // A symbolic link is followed, and stays.
    writeFile(tmp / "target.svg", "old");
    // Saving through the link rewrites its target and leaves the link in place instead of
    // replacing it with a regular file.
    std::filesystem::create_symlink(tmp / "target.svg", tmp / "link.svg");
    ASSERT_TRUE(wroteSvg(*doc, tmp / "link.svg"));
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "link.svg"));
    EXPECT_NE(readFile(tmp / "target.svg").find("L100 0"), std::string::npos);
}

}  // namespace
