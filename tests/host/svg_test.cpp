#include <gtest/gtest.h>

#include <cstdlib>

#include "HostFixture.h"
#include "hdi/core/Art.h"
#include "host/Svg.h"

using namespace hdi::core;

namespace {

class SvgTest : public testing_support::HostTest {};

TEST_F(SvgTest, WritesEveryVisiblePathWithItsAnchorsHandlesAndStroke) {
    ArtObject* track = line({{0, 0}, {100, 0}});
    PathStyle style;
    style.strokeVisible = true;
    style.stroke.width = 0.75;
    style.stroke.color = ArtColor(1.0);
    doc->setStyle(track, style);

    ArtObject* curve = doc->addPath({ArtboardSegPoint({0, 0}, {0, 0}, {19.8823, 0}, false),
                                     ArtboardSegPoint({36, -36}, {36, -16.1177}, {36, -55.8823}, false)});
    style.stroke.color = ArtColor::rgb(1, 0, 0);
    style.stroke.dash.values = {4, 2};
    doc->setStyle(curve, style);

    ArtObject* box = line({{10, 10}, {20, 10}, {20, 20}}, true);
    PathStyle filled = box->style();
    filled.fillVisible = true;
    filled.fill.color = ArtColor(0.25);
    doc->setStyle(box, filled);

    ArtObject* hidden = line({{500, 500}, {600, 600}});
    doc->setHidden(hidden, true);

    const std::string svg = host::exportSvg(*doc);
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
    doc->addLayer("Track & <yard>");
    line({{0, 0}, {10, 10}});
    const auto file = tmp / "out" / "doc.svg";
    ASSERT_TRUE(host::writeSvg(*doc, file));
    const std::string command =
        "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
        "sys.exit(0 if r.tag.endswith('svg') and len(r.findall('.//{http://www.w3.org/2000/svg}path')) == 1 else 1)\" "
        "'" +
        file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::readFile(file);
}

}  // namespace
