// The verbs on documents and their art, and what the user looks at.
#include "Run.h"

#include <cstdio>

#include "host/Application.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "host/Plugins.h"
#include "host/Quote.h"
#include "host/Svg.h"
#include "host/Ui.h"

namespace player {

namespace {

using hdi::core::ArtboardPoint;

// Numbers as the player shows them, rounded for reading: at most four decimals, no trailing
// zeros, no negative zero. (The plan's files keep every digit.)
std::string num(double v) {
    // Room for the largest double in fixed notation: 309 digits, a sign, a point and four decimals.
    char buf[328];
    // "%.4f" rounds to four decimals before trimming. For example, 2.5 prints as "2.5000" and ends
    // as "2.5", 3.0 prints as "3.0000" and ends as "3".
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    // "%.4f" prints a point for every finite value. The check leaves output without one, such as
    // "inf" or "nan", untouched, so trimming never eats a whole number's zeros.
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative value such as -0.00003 prints as "-0.0000" and trims to "-0", which is shown
    // as "0".
    if (s == "-0") s = "0";
    return s;
}

// Both point kinds share one format, e.g. "(1.5, -2)".
std::string point(const ArtboardPoint& p) { return "(" + num(p.x) + ", " + num(p.y) + ")"; }
std::string point(const hdi::core::Point& p) { return "(" + num(p.x) + ", " + num(p.y) + ")"; }

// Only gray and RGB colours are spelled out; any other kind shows as "no colour".
std::string colour(const hdi::core::ArtColor& c) {
    switch (c.kind()) {
        case hdi::core::ArtColor::GrayKind: return "gray " + num(c.gray());
        case hdi::core::ArtColor::RGBKind: return "rgb " + num(c.red()) + " " + num(c.green()) + " " + num(c.blue());
        default: return "no colour";
    }
}

// One path: its anchors (with their handles where they have any), stroke and selection.
std::string describePath(const ArtObject* art) {
    // The count picks the singular for exactly one anchor, e.g. "1 anchor" and "3 anchors".
    std::string out = std::to_string(art->segs().size()) + (art->segs().size() == 1 ? " anchor" : " anchors");
    if (art->closed()) out += ", closed";
    const hdi::core::PathStyle& st = art->style();
    // Stroke and fill are listed only when visible, so a hidden stroke leaves no trace in the
    // description.
    if (st.strokeVisible) out += ", stroke " + num(st.stroke.width) + " " + colour(st.stroke.color);
    if (st.fillVisible) out += ", fill " + colour(st.fill.color);
    if (art->selected) out += ", selected";
    out += ":";
    for (const auto& s : art->segs()) {
        out += " " + point(s.p);
        // A segment whose handles both sit on its anchor prints as a plain point. Otherwise the
        // point's closing parenthesis is dropped and both handles are written inside it, e.g. "(1,
        // 2 in (0, 2) out (3, 2))".
        if (!(s.in == s.p) || !(s.out == s.p)) {
            out.pop_back();
            out += " in " + point(s.in) + " out " + point(s.out) + ")";
        }
    }
    return out;
}

}  // namespace

void Player::Run::newDocument(const Action& a) {
    requireMouseUp("make a document");
    // Without a name, documents are numbered from a counter kept by the run. It is incremented
    // first, so the first is "Untitled-1".
    app().newDocument(a.text.empty() ? "Untitled-" + std::to_string(++untitled_) : a.text);
}

void Player::Run::openDocument(const Action& a) {
    requireMouseUp("open a document");
    std::string error;
    // The resolved path is opened, but the failure names the file as the line wrote it.
    if (!app().openDocument(resolve(a.text), error))
        throw Failure{"cannot open " + host::escaped(a.text) + ": " + error};
}

void Player::Run::saveDocument(const Action& a) {
    const host::Document& doc = document();
    std::string error;
    // The failure names the file as written, while the success line shows the resolved path.
    if (!host::saveDocumentFile(doc, resolve(a.text), error)) throw cannotWrite(a.text, error);
    output_.line("saved", shown(resolve(a.text)));
}

void Player::Run::exportDocument(const Action& a) {
    const host::Document& doc = document();
    host::SvgOptions options;
    // The plug-ins' current annotations go into the export, so the SVG carries what "show
    // annotation" lists.
    options.annotations = app().plugins().annotations();
    std::string error;
    if (!host::writeSvg(doc, resolve(a.text), error, options)) throw cannotWrite(a.text, error);
    output_.line("exported", shown(resolve(a.text)));
}

void Player::Run::closeDocument() {
    requireMouseUp("close a document");
    app().closeDocument(&document());
}

void Player::Run::layer(const Action& a) {
    requireMouseUp("change the layer");
    host::LayerNode* layer = document().currentLayer();
    // Layer changes act on the current layer only, and fail when there is none.
    if (!layer) throw Failure{"the document has no current layer"};
    // Each word sets just one flag: lock and unlock touch locked, hide and show touch visible.
    if (a.word == "lock" || a.word == "unlock") layer->locked = a.word == "lock";
    if (a.word == "hide" || a.word == "show") layer->visible = a.word == "show";
}

void Player::Run::path(const Action& a) {
    requireMouseUp("draw a path");
    host::Document& doc = document();
    // The flag is set when the line ended with "closed". A null result means the host drew
    // nothing.
    ArtObject* art = doc.addPath(host::cornerAnchors(a.points), a.flag);
    if (!art) throw Failure{"the host made no path (is the layer locked?)"};
    // A new path gets a visible stroke of width 1 with colour ArtColor(1.0), applied through
    // setStyle after the path exists.
    hdi::core::PathStyle style;
    style.strokeVisible = true;
    style.stroke.color = hdi::core::ArtColor(1.0);
    style.stroke.width = 1.0;
    doc.setStyle(art, style);
}

void Player::Run::show(const Action& a) {
    host::Application& ap = app();
    if (a.word == "annotation") {
        const auto& texts = ap.plugins().annotations();
        // With no annotations a single "none" line is written; otherwise each annotation gets one
        // line.
        if (texts.empty()) output_.line("annotation", "none");
        for (const host::AnnotationText& t : texts) {
            output_.line("annotation", "at " + point(t.at) + " colour rgb " + num(t.color.r) + " " + num(t.color.g) +
                                           " " + num(t.color.b) + " font " + std::to_string(t.font) + ": " + t.text);
        }
    } else if (a.word == "cursor") {
        const host::CursorRecord& c = ap.plugins().cursor();
        output_.line("cursor", c.kind == host::CursorRecord::Image     ? "image " + std::to_string(c.id)
                               : c.kind == host::CursorRecord::Builtin ? "built-in " + std::to_string(c.id)
                                                                       : std::string("none"));
    } else if (a.word == "art") {
        // Paths are numbered from 1 in the order paths() gives them, which the header line calls
        // topmost first.
        const auto paths = document().paths();
        output_.line("art",
                     std::to_string(paths.size()) + (paths.size() == 1 ? " path" : " paths") + ", topmost first");
        for (std::size_t i = 0; i < paths.size(); ++i)
            output_.line("path " + std::to_string(i + 1), describePath(paths[i]));
    } else {
        // The panel report needs a window of panel kind under the title. Each field is looked up
        // at its position: a field not found shows "(missing)", the focused one is named, and a
        // hidden panel adds "closed".
        const host::UiWindow* win = ap.ui().findWindow(kPanelTitle);
        if (!win || win->kind != host::WindowKind::Panel)
            throw Failure{"there is no panel \"" + std::string(kPanelTitle) + "\""};
        const host::UiWidget* focus = ap.ui().focusedWidget();
        std::string text, focusName = "none";
        for (const PanelField& f : kPanelFields) {
            const host::UiWidget* w = ap.ui().findWidget(*win, host::WidgetQuery::at(f.fieldAt));
            if (!text.empty()) text += " | ";
            text += std::string(f.label) + " " + (w ? w->text : std::string("(missing)"));
            if (w && w == focus) focusName = f.label;
        }
        text += " | focus: " + focusName;
        if (!win->visible) text += " | closed";
        output_.line("panel", text);
    }
}

}  // namespace player
