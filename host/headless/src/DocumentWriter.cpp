// The document file's writer: the document as a JSON tree, written out whole.
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "DocumentFormat.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "host/Quote.h"

namespace host {

namespace {

using namespace documentformat;
// Written members keep the order they are written in, so a file lists them as the format shows
// them.
using Json = nlohmann::ordered_json;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;
using hdi::core::ArtColor;

// Where in the document the work is, so that an error names the part it is about.
class Located {
protected:
    class Step {
    public:
        Step(Located& owner, std::string name) : owner_(owner) { owner_.where_.push_back(std::move(name)); }
        ~Step() { owner_.where_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Located& owner_;
    };

    static std::string indexed(const char* name, std::size_t index) {
        return std::string(name) + "[" + std::to_string(index) + "]";
    }

    [[noreturn]] void fail(const std::string& what) const {
        std::string where;
        for (const std::string& step : where_) {
            if (!where.empty() && step.front() != '[') where += '.';
            where += step;
        }
        throw DocumentError(where.empty() ? what : where + ": " + what);
    }

private:
    std::vector<std::string> where_;
};

// ---------------------------------------------------------------------------------------------
// Writing

class Writer : Located {
public:
    Json document(const Document& doc) {
        Json root = Json::object();
        root["format"] = kDocumentFormat;
        root["version"] = kDocumentFormatVersion;
        root["name"] = doc.name();
        if (doc.layers().size() > kMaxDocumentLayers)
            fail("the document has more than " + std::to_string(kMaxDocumentLayers) + " layers");
        Json layers = Json::array();
        for (std::size_t i = 0; i < doc.layers().size(); ++i) {
            const Step step(*this, indexed("layers", i));
            const LayerNode& layer = *doc.layers()[i];
            Json out = Json::object();
            out["title"] = layer.title;
            out["locked"] = layer.locked;
            out["hidden"] = !layer.visible;
            out["art"] = contents(layer.group, 0);
            layers.push_back(std::move(out));
        }
        root["layers"] = std::move(layers);
        const Step step(*this, "dictionary");
        root["dictionary"] = dictionary(*doc.dictionary(), 0);
        return root;
    }

private:
    Json number(double value) const {
        if (!std::isfinite(value)) fail("holds a number that is not finite");
        return value;
    }

    Json point(const ArtboardPoint& p) const { return Json::array({number(p.x), number(p.y)}); }

    Json color(const ArtColor& c) const {
        switch (c.kind()) {
            case ArtColor::GrayKind: return Json{{"gray", number(c.gray())}};
            case ArtColor::RGBKind:
                return Json{{"rgb", Json::array({number(c.red()), number(c.green()), number(c.blue())})}};
            default: return nullptr;
        }
    }

    Json contents(const ArtObject* group, std::size_t depth) {
        Json list = Json::array();
        std::size_t index = 0;
        for (const ArtObject* c = group->firstChild; c; c = c->next, ++index) {
            const Step step(*this, indexed("art", index));
            if (++artCount_ > kMaxDocumentArt)
                fail("the document holds more than " + std::to_string(kMaxDocumentArt) + " pieces of art");
            list.push_back(c->isPath() ? path(c) : this->group(c, depth + 1));
        }
        return list;
    }

    Json group(const ArtObject* art, std::size_t depth) {
        if (depth > kMaxDocumentNesting)
            fail("groups are nested deeper than " + std::to_string(kMaxDocumentNesting) + " levels");
        Json out = Json::object();
        out["type"] = "group";
        out["locked"] = art->locked;
        out["hidden"] = art->hidden;
        out["art"] = contents(art, depth);
        return out;
    }

    Json path(const ArtObject* art) const {
        const hdi::core::PathStyle& style = art->style();
        Json out = Json::object();
        out["type"] = "path";
        out["locked"] = art->locked;
        out["hidden"] = art->hidden;
        out["closed"] = art->closed();
        Json anchors = Json::array();
        for (const ArtboardSegPoint& a : art->segs()) {
            Json anchor{{"p", point(a.p)}, {"in", point(a.in)}, {"out", point(a.out)}};
            if (!a.corner) anchor["corner"] = false;
            anchors.push_back(std::move(anchor));
        }
        out["anchors"] = std::move(anchors);
        out["stroke"] = nullptr;
        if (style.strokeVisible) {
            const hdi::core::StrokeStyle& s = style.stroke;
            Json stroke{{"color", color(s.color)}, {"width", number(s.width)}, {"dash", Json::array()}};
            if (s.dash.values.size() > kMaxDashValues)
                fail("the stroke has more than " + std::to_string(kMaxDashValues) + " dash lengths");
            for (double v : s.dash.values) stroke["dash"].push_back(number(v));
            if (s.dash.offset != 0.0) stroke["dashOffset"] = number(s.dash.offset);
            if (s.cap != hdi::core::ButtCap) stroke["cap"] = kCapNames[s.cap];
            if (s.join != hdi::core::MiterJoin) stroke["join"] = kJoinNames[s.join];
            if (s.miterLimit != 0.0) stroke["miterLimit"] = number(s.miterLimit);
            if (s.overprint) stroke["overprint"] = true;
            out["stroke"] = std::move(stroke);
        }
        out["fill"] = nullptr;
        if (style.fillVisible) {
            Json fill{{"color", color(style.fill.color)}};
            if (style.fill.overprint) fill["overprint"] = true;
            if (style.evenOdd) fill["evenOdd"] = true;
            out["fill"] = std::move(fill);
        }
        if (style.resolution != hdi::core::PathStyle().resolution) out["resolution"] = number(style.resolution);
        return out;
    }

    Json dictionary(const Dictionary& dict, std::size_t depth) {
        if (depth > kMaxDocumentNesting)
            fail("dictionaries are nested deeper than " + std::to_string(kMaxDocumentNesting) + " levels");
        // The keys come sorted and unique, so entries are appended without a search for each.
        Json::object_t out;
        out.reserve(dict.entries.size());
        for (const auto& [key, entry] : dict.entries) {
            const Step step(*this, "[" + host::quoted(key) + "]");
            if (++entryCount_ > kMaxDocumentDictionaryEntries)
                fail("the dictionaries hold more than " + std::to_string(kMaxDocumentDictionaryEntries) + " entries");
            Json value;
            if (const auto* nested = std::get_if<DictionaryPtr>(&entry))
                value = *nested ? dictionary(**nested, depth + 1) : Json::object();
            else if (const auto* real = std::get_if<float>(&entry))
                value = number(*real);  // widened exactly, so it is written as the float it is
            else if (const auto* integer = std::get_if<std::int32_t>(&entry)) value = *integer;
            else if (const auto* flag = std::get_if<bool>(&entry)) value = *flag;
            else value = std::get<std::string>(entry);
            out.emplace_back(key, Json{{"type", kEntryTypes[entry.index()]}, {"value", std::move(value)}});
        }
        return Json(std::move(out));
    }

    std::size_t artCount_ = 0;
    std::size_t entryCount_ = 0;
};

}  // namespace

bool writeDocumentText(const Document& doc, std::string& text, std::string& error) {
    try {
        text = Writer().document(doc).dump();
        text += '\n';
        // Every file saved must open again.
        if (text.size() <= kMaxDocumentFileBytes) return true;
        error = "the document is larger than a document file may be (64 MiB)";
    } catch (const DocumentError& e) {
        error = e.what();
    } catch (const Json::type_error&) {
        error = "a text of the document is not UTF-8";
    } catch (const std::bad_alloc&) {
        error = "not enough memory to write the document";
    }
    return false;
}

}  // namespace host
