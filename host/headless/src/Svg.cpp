#include "host/Svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "ShortestNumber.h"
#include "host/AtomicFile.h"
#include "host/Document.h"
#include "host/Quote.h"

namespace host {

namespace {

using hdi::core::ArtboardPoint;
using hdi::core::ArtColor;

// Thrown where a number to write is not finite; the caller names the art or text it belongs to.
struct NotFinite {};

// Why the document cannot be written as SVG.
struct Refusal {
    std::string why;
};

std::string num(double v) {
    if (!std::isfinite(v)) throw NotFinite{};
    return svgNumber(v);
}

std::string point(const ArtboardPoint& p) { return num(p.x) + " " + num(p.y); }

// Whether XML 1.0 lets a document hold the character.
bool xmlAllows(char32_t code) {
    if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
    return code != 0xFFFE && code != 0xFFFF;
}

enum class XmlPlace { Content, Attribute };

// Outside text as XML character data. What XML 1.0 does not allow is dropped, since no reference
// can carry it either: C0 controls but tab, LF and CR, U+FFFE and U+FFFF, and bytes that are not
// UTF-8 (the file declares UTF-8). A CR is written as a reference, which a parser keeps where a
// raw one would become a line feed; in an attribute value so are tab and LF, which its
// normalisation would turn into spaces.
std::string xmlText(std::string_view text, XmlPlace place) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = utf8Character(text, code);
        if (length == 0 || !xmlAllows(code)) {
            text.remove_prefix(length == 0 ? 1 : length);
            continue;
        }
        const bool attribute = place == XmlPlace::Attribute;
        switch (code) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\r': out += "&#13;"; break;
            case '\t': out += attribute ? "&#9;" : "\t"; break;
            case '\n': out += attribute ? "&#10;" : "\n"; break;
            default: out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

std::string content(std::string_view text) { return xmlText(text, XmlPlace::Content); }
std::string attribute(std::string_view text) { return xmlText(text, XmlPlace::Attribute); }

std::string colour(const ArtColor& c) {
    auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    int r = 0, g = 0, b = 0;
    if (c.kind() == ArtColor::GrayKind) {
        r = g = b = channel(1.0 - c.gray());  // gray level is ink coverage
    } else if (c.kind() == ArtColor::RGBKind) {
        r = channel(c.red()), g = channel(c.green()), b = channel(c.blue());
    } else {
        return "none";
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
    return buf;
}

std::string pathData(const ArtObject* path) {
    const auto& s = path->segs();
    std::string d = "M";
    d += point(s[0].p);
    auto segment = [&](const hdi::core::ArtboardSegPoint& a, const hdi::core::ArtboardSegPoint& b) {
        if (a.out == a.p && b.in == b.p) d += " L" + point(b.p);
        else d += " C" + point(a.out) + " " + point(b.in) + " " + point(b.p);
    };
    for (std::size_t i = 1; i < s.size(); ++i) segment(s[i - 1], s[i]);
    if (path->closed() && s.size() > 1) {
        segment(s.back(), s.front());
        d += " Z";
    }
    return d;
}

std::string pathElement(const ArtObject* path) {
    const auto& st = path->style();
    std::string e = "<path d=\"" + pathData(path) + "\"";
    e += " fill=\"" + (st.fillVisible ? colour(st.fill.color) : std::string("none")) + "\"";
    if (st.fillVisible && st.evenOdd) e += " fill-rule=\"evenodd\"";
    if (st.strokeVisible) {
        e += " stroke=\"" + colour(st.stroke.color) + "\" stroke-width=\"" + num(st.stroke.width) + "\"";
        if (!st.stroke.dash.values.empty()) {
            std::string dash;
            for (double v : st.stroke.dash.values) {
                if (!dash.empty()) dash += ',';
                dash += num(v);
            }
            e += " stroke-dasharray=\"" + dash + "\"";
            if (st.stroke.dash.offset != 0.0) e += " stroke-dashoffset=\"" + num(st.stroke.dash.offset) + "\"";
        }
        constexpr const char* kCaps[] = {"butt", "round", "square"};
        constexpr const char* kJoins[] = {"miter", "round", "bevel"};
        if (st.stroke.cap != hdi::core::ButtCap)
            e.append(" stroke-linecap=\"").append(kCaps[st.stroke.cap]).append("\"");
        if (st.stroke.join != hdi::core::MiterJoin)
            e.append(" stroke-linejoin=\"").append(kJoins[st.stroke.join]).append("\"");
    } else {
        e += " stroke=\"none\"";
    }
    return e + "/>";
}

// Where art is, as the document file names it ("layers[0].art[2].art[0]"). Worked out only for a
// refusal, so that writing pays nothing for it.
std::string placeOf(const Document& doc, const ArtObject* art) {
    std::string place;
    const ArtObject* node = art;
    for (; node && !node->layer; node = node->parent) {
        std::size_t index = 0;
        for (const ArtObject* above = node->prev; above; above = above->prev) ++index;
        place.insert(0, ".art[" + std::to_string(index) + "]");
    }
    for (std::size_t i = 0; node && i < doc.layers().size(); ++i)
        if (doc.layers()[i]->group == node) return "layers[" + std::to_string(i) + "]" + place;
    return place.empty() ? std::string("art") : place.substr(1);
}

// The box grows to take in b.
void extend(Box& box, bool& any, const Box& b) {
    box = any ? Box{std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
                    std::max(box.bottom, b.bottom)}
              : b;
    any = true;
}

// Writes art bottom-most first, so later elements paint over earlier ones as in the document.
void writeArt(const Document& doc, const ArtObject* art, std::string& out, Box& box, bool& any, int depth) {
    if (art->hidden) return;
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (art->isPath()) {
        if (art->segs().empty()) return;
        try {
            out += indent + pathElement(art) + "\n";
        } catch (const NotFinite&) {
            throw Refusal{placeOf(doc, art) + ": holds a number that is not finite"};
        }
        extend(box, any, art->bounds());
        return;
    }
    out += indent + "<g>\n";
    for (const ArtObject* c = art->lastChild; c; c = c->prev) writeArt(doc, c, out, box, any, depth + 1);
    out += indent + "</g>\n";
}

// Heights of the host's annotation fonts in view pixels; a line advances by 1.25 of it.
constexpr int kSmallFontType = 5;
double fontPixels(int font) { return font == kSmallFontType ? 9.0 : 12.0; }

std::string rgb(const hdi::core::Color& c) { return colour(ArtColor::rgb(c.r, c.g, c.b)); }

// One text line by line from its top-left corner, placed through the view. The box grows by an
// estimate of the text's extent (0.6 of the height per character).
void writeAnnotation(const Document& doc, const AnnotationText& t, std::string& out, Box& box, bool& any) {
    const double size = doc.viewPixelsToPoints(fontPixels(t.font));
    ArtboardPoint at = doc.viewToArtwork(t.at);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = t.text.find_first_of("\r\n", start);
        const std::string line = t.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out += "    <text x=\"" + num(at.x) + "\" y=\"" + num(at.y) + "\" font-size=\"" + num(size) + "\" fill=\"" +
               rgb(t.color) + "\"";
        if (t.color.a < 1.0) out += " fill-opacity=\"" + num(t.color.a) + "\"";
        out += " dominant-baseline=\"hanging\">" + content(line) + "</text>\n";
        extend(box, any, {at.x, at.y, at.x + 0.6 * size * static_cast<double>(line.size()), at.y + size});
        at.y += 1.25 * size;
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

std::string annotationLayer(const Document& doc, const std::vector<AnnotationText>& texts, Box& box, bool& any) {
    std::string out = "  <g id=\"Annotations\">\n";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        try {
            writeAnnotation(doc, texts[i], out, box, any);
        } catch (const NotFinite&) {
            throw Refusal{"annotations[" + std::to_string(i) + "]: holds a number that is not finite"};
        }
    }
    return out + "  </g>\n";
}

std::string document(const Document& doc, const SvgOptions& options) {
    std::string body;
    Box box;
    bool any = false;
    for (auto it = doc.layers().rbegin(); it != doc.layers().rend(); ++it) {
        const LayerNode& layer = **it;
        if (!layer.visible) continue;
        body += "  <g id=\"" + attribute(layer.title) + "\">\n";
        for (const ArtObject* c = layer.group->lastChild; c; c = c->prev) writeArt(doc, c, body, box, any, 2);
        body += "  </g>\n";
    }
    if (!options.annotations.empty()) body += annotationLayer(doc, options.annotations, box, any);
    if (!any) box = {0, 0, 100, 100};
    constexpr double kMargin = 10.0;
    const double w = box.right - box.left + 2 * kMargin, h = box.bottom - box.top + 2 * kMargin;
    // Every coordinate is finite, but their span may be beyond the largest number.
    if (!std::isfinite(w) || !std::isfinite(h))
        throw Refusal{"the plan's extent is too large: its width or height is not a finite number"};
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"" + num(box.left - kMargin) + " " +
           num(box.top - kMargin) + " " + num(w) + " " + num(h) + "\" width=\"" + num(w) + "pt\" height=\"" + num(h) +
           "pt\">\n";
    out += "  <title>" + content(doc.name()) + "</title>\n";
    return out + body + "</svg>\n";
}

}  // namespace

std::string svgNumber(double v) {
    std::string text;
    appendShortestNumber(text, v);
    return text;
}

bool exportSvg(const Document& doc, std::string& svg, std::string& error, const SvgOptions& options) {
    try {
        svg = document(doc, options);
        return true;
    } catch (const Refusal& r) {
        error = r.why;
    } catch (const NotFinite&) {
        error = "the plan holds a number that is not finite";
    } catch (const std::bad_alloc&) {
        error = "not enough memory to write the plan";
    }
    return false;
}

bool writeSvg(const Document& doc, const std::filesystem::path& file, std::string& error, const SvgOptions& options) {
    std::string svg;
    if (!exportSvg(doc, svg, error, options)) return false;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return writeFileAtomically(file, svg, error);
}

}  // namespace host
