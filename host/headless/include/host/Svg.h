// SVG export of a document: every visible path with its anchors and handles as path data, its
// stroke colour, width and dash, and its fill when the style has one.
#pragma once

#include <filesystem>
#include <string>

namespace host {

class Document;

std::string exportSvg(const Document& doc);
bool writeSvg(const Document& doc, const std::filesystem::path& file);

}  // namespace host
