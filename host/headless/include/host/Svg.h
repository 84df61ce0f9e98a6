// SVG export of a document: every visible path with its anchors and handles as path data, its
// stroke colour, width and dash, and its fill when the style has one; optionally the annotation
// drawn over the view, as a layer of its own on top.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/Annotation.h"

namespace host {

class Document;

struct SvgOptions {
    // Drawn over the art in the group "Annotations", each text where the document's view shows
    // it (its zoom and origin), in its colour, the small font 9 and the default 12 view pixels
    // high, line by line. Empty: no such group.
    std::vector<AnnotationText> annotations;
};

std::string exportSvg(const Document& doc, const SvgOptions& options = {});

// A number as the export writes it: at most four decimals, no trailing zeros, no negative zero.
std::string svgNumber(double value);
bool writeSvg(const Document& doc, const std::filesystem::path& file, const SvgOptions& options = {});

}  // namespace host
