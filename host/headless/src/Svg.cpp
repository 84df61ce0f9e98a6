#include "host/Svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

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

// The sink failed to take a piece: the file's side knows why.
struct SinkFailed {};

// The text goes to the sink in pieces of about this size, so a large plan is never held whole.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// Whether XML 1.0 lets a document hold the character.
bool xmlAllows(char32_t code) {
    if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
    return code != 0xFFFE && code != 0xFFFF;
}

// Drops from the front of the text what a plan leaves out of outside text (characters XML 1.0
// does not allow, and bytes that are not UTF-8), then gives the length of the character now at its
// front, that character in code; 0 when none is left.
std::size_t nextKeptCharacter(std::string_view& text, char32_t& code) {
    while (!text.empty()) {
        const std::size_t length = utf8Character(text, code);
        if (length != 0 && xmlAllows(code)) return length;
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return 0;
}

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

std::string rgb(const hdi::core::Color& c) { return colour(ArtColor::rgb(c.r, c.g, c.b)); }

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

// Heights of the host's annotation fonts in view pixels; a line advances by 1.25 of it.
constexpr int kSmallFontType = 5;
double fontPixels(int font) { return font == kSmallFontType ? 9.0 : 12.0; }

// Calls draw(line, at, size) for each line of the text: where its top-left corner lies, placed
// through the view, and its font size in points.
template <typename Draw>
void forEachLine(const Document& doc, const AnnotationText& t, Draw draw) {
    const double size = doc.viewPixelsToPoints(fontPixels(t.font));
    ArtboardPoint at = doc.viewToArtwork(t.at);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = t.text.find_first_of("\r\n", start);
        const std::string_view line =
            std::string_view(t.text).substr(start, end == std::string::npos ? end : end - start);
        draw(line, at, size);
        at.y += 1.25 * size;
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// A line's box is an estimate of the text's extent: 0.6 of the height per character.
Box lineBox(std::string_view line, const ArtboardPoint& at, double size) {
    return {at.x, at.y, at.x + 0.6 * size * static_cast<double>(line.size()), at.y + size};
}

constexpr double kMargin = 10.0;

// Lines are indented by their depth only this far: a plan of deeply nested groups then grows with
// its art and not with its depth, and a group's two lines stay shorter than its object in the
// document file.
constexpr int kMostIndentLevels = 8;

// Writes the plan to the sink piece by piece. Its extent, which the head of the file states, is
// taken from the art's bounds before anything is written.
class SvgWriter {
public:
    // Without a sink the text is made and dropped, which finds the numbers that are not finite.
    SvgWriter(const Document& doc, const SvgOptions& options, const TextSink* sink)
        : doc_(doc), options_(options), sink_(sink) {}

    void write() {
        const Box box = extent();
        const double w = box.right - box.left + 2 * kMargin, h = box.bottom - box.top + 2 * kMargin;
        // Every coordinate is finite, but their span may be beyond the largest number. A number
        // that is not finite is named first, so the art is walked, writing nothing, to find one.
        if (!std::isfinite(w) || !std::isfinite(h)) {
            SvgWriter(doc_, options_, nullptr).body();
            throw Refusal{"the plan's extent is too large: its width or height is not a finite number"};
        }
        raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        raw("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"");
        point({box.left - kMargin, box.top - kMargin});
        out_ += ' ';
        point({w, h});
        raw("\" width=\"");
        number(w);
        raw("pt\" height=\"");
        number(h);
        raw("pt\">\n");
        title("  ", doc_.name());
        body();
        raw("</svg>\n");
        handOn();
    }

private:
    // The box of everything the body draws, grown in the order the body writes it.
    Box extent() const {
        Box box;
        bool any = false;
        for (auto it = doc_.layers().rbegin(); it != doc_.layers().rend(); ++it) {
            if (!(*it)->visible) continue;
            for (const ArtObject* c = (*it)->group->lastChild; c; c = c->prev) extentOf(c, box, any);
        }
        for (const AnnotationText& t : options_.annotations)
            forEachLine(doc_, t, [&](std::string_view line, const ArtboardPoint& at, double size) {
                extend(box, any, lineBox(line, at, size));
            });
        return any ? box : Box{0, 0, 100, 100};
    }

    static void extentOf(const ArtObject* art, Box& box, bool& any) {
        if (art->hidden) return;
        if (art->isPath()) {
            if (!art->segs().empty()) extend(box, any, art->bounds());
            return;
        }
        for (const ArtObject* c = art->lastChild; c; c = c->prev) extentOf(c, box, any);
    }

    // A layer's group is named by its number, as the host counts layers from the bottom, hidden
    // ones too, so that ids are XML names, unique, and kept when another layer is hidden; the
    // title, which may be any text, shows as the group's own title.
    void body() {
        std::size_t number = 0;
        for (auto it = doc_.layers().rbegin(); it != doc_.layers().rend(); ++it) {
            const LayerNode& layer = **it;
            ++number;
            if (!layer.visible) continue;
            raw("  <g id=\"layer-"), raw(std::to_string(number)), raw("\">\n");
            title("    ", layer.title);
            for (const ArtObject* c = layer.group->lastChild; c; c = c->prev) art(c, 2);
            raw("  </g>\n");
        }
        if (!options_.annotations.empty()) annotations();
    }

    // What is made goes on to the sink once it fills a piece, whatever element it is in the middle
    // of, so that neither art of groups alone nor a long text is ever held whole.
    void raw(std::string_view piece) {
        out_.append(piece);
        handOnWhenAPiece();
    }

    // Outside text as XML character data, handed on as it is made like everything else, however
    // long the one text. What XML 1.0 does not allow is dropped, since no reference can carry it
    // either: C0 controls but tab, LF and CR, U+FFFE and U+FFFF, and bytes that are not UTF-8 (the
    // file declares UTF-8). Only what would read as markup is escaped, so that a text of quotes
    // costs no more than itself. A CR is written as a reference, which a parser keeps where a raw
    // one would become a line feed.
    void xmlText(std::string_view text) {
        char32_t code = 0;
        while (const std::size_t length = nextKeptCharacter(text, code)) {
            switch (code) {
                case '&': out_ += "&amp;"; break;
                case '<': out_ += "&lt;"; break;
                case '>': out_ += "&gt;"; break;
                case '\r': out_ += "&#13;"; break;
                default: out_.append(text.substr(0, length));
            }
            text.remove_prefix(length);
            handOnWhenAPiece();
        }
    }

    // A <title> holding the text, written only when the text keeps a character: a title of
    // nothing else would be empty.
    void title(std::string_view indent, std::string_view text) {
        std::string_view rest = text;
        char32_t code = 0;
        if (nextKeptCharacter(rest, code) != 0) raw(indent), raw("<title>"), xmlText(text), raw("</title>\n");
    }

    void number(double v) {
        if (!std::isfinite(v)) throw NotFinite{};
        appendShortestNumber(out_, v);
    }

    void point(const ArtboardPoint& p) {
        number(p.x);
        out_ += ' ';
        number(p.y);
    }

    // What is made so far goes to the sink.
    void handOn() {
        if (sink_ && !out_.empty() && !(*sink_)(out_)) throw SinkFailed{};
        out_.clear();
    }
    void handOnWhenAPiece() {
        if (out_.size() >= kPieceBytes) handOn();
    }

    // Writes art bottom-most first, so later elements paint over earlier ones as in the document.
    void art(const ArtObject* art, int depth) {
        if (art->hidden) return;
        const std::size_t indent = static_cast<std::size_t>(std::min(depth, kMostIndentLevels)) * 2;
        if (art->isPath()) {
            if (art->segs().empty()) return;
            try {
                out_.append(indent, ' ');
                path(art);
                out_ += '\n';
            } catch (const NotFinite&) {
                throw Refusal{placeOf(doc_, art) + ": holds a number that is not finite"};
            }
            return;
        }
        out_.append(indent, ' ');
        raw("<g>\n");
        for (const ArtObject* c = art->lastChild; c; c = c->prev) this->art(c, depth + 1);
        out_.append(indent, ' ');
        raw("</g>\n");
    }

    void path(const ArtObject* path) {
        raw("<path d=\"");
        pathData(path);
        raw("\" fill=\"");
        const auto& st = path->style();
        raw(st.fillVisible ? colour(st.fill.color) : std::string("none"));
        raw("\"");
        if (st.fillVisible && st.evenOdd) raw(" fill-rule=\"evenodd\"");
        if (!st.strokeVisible) return raw(" stroke=\"none\"/>");
        raw(" stroke=\""), raw(colour(st.stroke.color)), raw("\" stroke-width=\""), number(st.stroke.width), raw("\"");
        if (!st.stroke.dash.values.empty()) {
            raw(" stroke-dasharray=\"");
            for (std::size_t i = 0; i < st.stroke.dash.values.size(); ++i) {
                if (i) out_ += ',';
                number(st.stroke.dash.values[i]);
            }
            raw("\"");
            if (st.stroke.dash.offset != 0.0) raw(" stroke-dashoffset=\""), number(st.stroke.dash.offset), raw("\"");
        }
        constexpr const char* kCaps[] = {"butt", "round", "square"};
        constexpr const char* kJoins[] = {"miter", "round", "bevel"};
        if (st.stroke.cap != hdi::core::ButtCap) raw(" stroke-linecap=\""), raw(kCaps[st.stroke.cap]), raw("\"");
        if (st.stroke.join != hdi::core::MiterJoin) raw(" stroke-linejoin=\""), raw(kJoins[st.stroke.join]), raw("\"");
        raw("/>");
    }

    void pathData(const ArtObject* path) {
        const auto& s = path->segs();
        out_ += 'M';
        point(s[0].p);
        const auto segment = [&](const hdi::core::ArtboardSegPoint& a, const hdi::core::ArtboardSegPoint& b) {
            if (a.out == a.p && b.in == b.p) {
                raw(" L"), point(b.p);
            } else {
                raw(" C"), point(a.out), out_ += ' ', point(b.in), out_ += ' ', point(b.p);
            }
        };
        for (std::size_t i = 1; i < s.size(); ++i) segment(s[i - 1], s[i]);
        if (path->closed() && s.size() > 1) {
            segment(s.back(), s.front());
            raw(" Z");
        }
    }

    // Each text line by line from its top-left corner, placed through the view.
    void annotations() {
        raw("  <g id=\"Annotations\">\n");
        for (std::size_t i = 0; i < options_.annotations.size(); ++i) {
            const AnnotationText& t = options_.annotations[i];
            try {
                forEachLine(doc_, t, [&](std::string_view line, const ArtboardPoint& at, double size) {
                    raw("    <text x=\""), number(at.x), raw("\" y=\""), number(at.y), raw("\" font-size=\"");
                    number(size), raw("\" fill=\""), raw(rgb(t.color)), raw("\"");
                    if (t.color.a < 1.0) raw(" fill-opacity=\""), number(t.color.a), raw("\"");
                    raw(" dominant-baseline=\"hanging\">"), xmlText(line);
                    raw("</text>\n");
                });
            } catch (const NotFinite&) {
                throw Refusal{"annotations[" + std::to_string(i) + "]: holds a number that is not finite"};
            }
        }
        raw("  </g>\n");
    }

    const Document& doc_;
    const SvgOptions& options_;
    const TextSink* sink_;
    std::string out_;
};

}  // namespace

std::string svgNumber(double v) {
    std::string text;
    appendShortestNumber(text, v);
    return text;
}

bool exportSvg(const Document& doc, const TextSink& write, std::string& error, const SvgOptions& options) {
    try {
        SvgWriter(doc, options, &write).write();
        return true;
    } catch (const Refusal& r) {
        error = r.why;
    } catch (const NotFinite&) {
        error = "the plan holds a number that is not finite";
    } catch (const SinkFailed&) {
        // The file's side knows why.
    } catch (const std::bad_alloc&) {
        error = "not enough memory to write the plan";
    }
    return false;
}

bool exportSvg(const Document& doc, std::string& svg, std::string& error, const SvgOptions& options) {
    std::string whole;
    const TextSink keep = [&whole](std::string_view piece) {
        whole.append(piece);
        return true;
    };
    if (!exportSvg(doc, keep, error, options)) return false;
    svg = std::move(whole);
    return true;
}

bool writeSvg(const Document& doc, const std::filesystem::path& file, std::string& error, const SvgOptions& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The folders this save makes, innermost first: a plan that is refused or not saved leaves
    // none of them behind.
    std::vector<fs::path> made;
    for (fs::path folder = file.parent_path(); !folder.empty() && !fs::exists(folder, ec); folder = folder.parent_path()) {
        made.push_back(folder);
        if (folder == folder.parent_path()) break;
    }
    if (!made.empty()) fs::create_directories(made.front(), ec);
    const bool saved = writeFileAtomically(
        file, [&](const TextSink& write, std::string& why) { return exportSvg(doc, write, why, options); }, error);
    if (!saved)
        for (const fs::path& folder : made) fs::remove(folder, ec);  // an empty folder only
    return saved;
}

}  // namespace host
