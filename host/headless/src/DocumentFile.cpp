#include "host/DocumentFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "host/AtomicFile.h"
#include "host/Document.h"
#include "host/Quote.h"

namespace host {

namespace {

// Written members keep the order they are written in, so a file lists them as the format shows
// them. What is read needs no order, and a map finds its members without a walk through them all.
using Json = nlohmann::ordered_json;
using InJson = nlohmann::json;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;
using hdi::core::ArtColor;

// Containers of the JSON text itself: every level of art or dictionary takes two (an object and
// the array or object inside it), and the document's own members take a few more.
constexpr std::size_t kMaxJsonDepth = 2 * kMaxDocumentNesting + 8;

struct DocumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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

// A value of the file as a message shows it: a text quoted (escaped and cut short), an array or
// an object only by its kind, so that no message grows with the file.
std::string shown(const InJson& value) {
    if (value.is_string()) return host::quoted(value.get_ref<const std::string&>());
    if (value.is_array()) return "[...]";
    if (value.is_object()) return "{...}";
    return value.dump();
}

// A message of the JSON library with the piece of the file it quotes ("last read: '...'") escaped
// and cut short. The library's own code in brackets at its start is of no use to the reader.
std::string jsonProblem(std::string what, const std::string& token) {
    if (const auto end = what.find("] "); !what.empty() && what.front() == '[' && end != std::string::npos)
        what.erase(0, end + 2);
    for (const char* before : {"last read: ", "parsing "}) {
        const std::string piece = before + ("'" + token + "'");
        if (const auto at = what.find(piece); at != std::string::npos) {
            return "the file is not JSON: " + host::escaped(what.substr(0, at)) + before + host::quoted(token) +
                   host::escaped(what.substr(at + piece.size()));
        }
    }
    return "the file is not JSON: " + host::escaped(what);
}

constexpr const char* kCapNames[] = {"butt", "round", "projecting"};
constexpr const char* kJoinNames[] = {"miter", "round", "bevel"};
constexpr const char* kEntryTypes[] = {"dict", "real", "int", "bool", "string"};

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

// ---------------------------------------------------------------------------------------------
// Reading

class Reader : Located {
public:
    std::unique_ptr<Document> document(const InJson& root) {
        if (!root.is_object()) fail("the file holds no JSON object");
        const InJson& format = member(root, "format");
        if (!format.is_string() || format.get_ref<const std::string&>() != kDocumentFormat)
            fail(std::string("\"format\" is not \"") + kDocumentFormat + "\": not a document file");
        const InJson& version = member(root, "version");
        if (!version.is_number_integer() || version.get<std::int64_t>() != kDocumentFormatVersion)
            fail("\"version\" " + shown(version) + " is not supported (only version " +
                 std::to_string(kDocumentFormatVersion) + ")");
        auto doc = std::make_unique<Document>(text(root, "name"));
        layers(*doc, root);
        const Step step(*this, "dictionary");
        entries(*doc->dictionary(), member(root, "dictionary"), 0);
        return doc;
    }

private:
    const InJson& member(const InJson& object, const char* name) const {
        const auto at = object.find(name);
        if (at == object.end()) fail(std::string("lacks \"") + name + "\"");
        return *at;
    }

    bool flag(const InJson& object, const char* name) const {
        const InJson& value = member(object, name);
        if (!value.is_boolean()) fail(std::string("\"") + name + "\" is not true or false");
        return value.get<bool>();
    }

    std::string text(const InJson& object, const char* name) const {
        const InJson& value = member(object, name);
        if (!value.is_string()) fail(std::string("\"") + name + "\" is not a text");
        return value.get<std::string>();
    }

    const InJson& list(const InJson& object, const char* name, std::size_t limit, const char* what) const {
        const InJson& value = member(object, name);
        if (!value.is_array()) fail(std::string("\"") + name + "\" is not an array");
        if (value.size() > limit)
            fail(std::string("\"") + name + "\" holds " + std::to_string(value.size()) + " " + what + ", more than " +
                 std::to_string(limit));
        return value;
    }

    double number(const InJson& value, const char* what) const {
        if (!value.is_number()) fail(std::string(what) + " is not a number");
        const double v = value.get<double>();
        if (!std::isfinite(v)) fail(std::string(what) + " is not a finite number");
        return v;
    }

    double number(const InJson& object, const char* name, double absent) const {
        const auto at = object.find(name);
        return at == object.end() ? absent : number(*at, (std::string("\"") + name + "\"").c_str());
    }

    bool optionalFlag(const InJson& object, const char* name, bool absent) const {
        return object.contains(name) ? flag(object, name) : absent;
    }

    ArtboardPoint point(const InJson& object, const char* name) const {
        const InJson& value = member(object, name);
        if (!value.is_array() || value.size() != 2)
            fail(std::string("\"") + name + "\" is not an array of two numbers");
        return {number(value[0], name), number(value[1], name)};
    }

    ArtColor color(const InJson& object) const {
        const InJson& value = member(object, "color");
        if (value.is_null()) return ArtColor();
        if (!value.is_object()) fail("\"color\" is not a colour");
        const bool gray = value.contains("gray"), rgb = value.contains("rgb");
        if (gray == rgb) fail("\"color\" holds neither or both of \"gray\" and \"rgb\"");
        if (gray) return ArtColor(number(value["gray"], "\"gray\""));
        const InJson& channels = value["rgb"];
        if (!channels.is_array() || channels.size() != 3) fail("\"rgb\" is not an array of three numbers");
        return ArtColor::rgb(number(channels[0], "red"), number(channels[1], "green"), number(channels[2], "blue"));
    }

    template <typename Names>
    int named(const InJson& object, const char* name, const Names& names, int absent) const {
        const auto at = object.find(name);
        if (at == object.end()) return absent;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (at->is_string() && at->template get_ref<const std::string&>() == names[i]) return static_cast<int>(i);
        }
        fail(std::string("\"") + name + "\" is " + shown(*at) + ", none of the names it may be");
    }

    void layers(Document& doc, const InJson& root) {
        const InJson& list = this->list(root, "layers", kMaxDocumentLayers, "layers");
        if (list.empty()) fail("\"layers\" is empty: a document has at least one layer");
        // The document's first layer takes the bottom one; each after it goes on top.
        for (std::size_t i = list.size(); i-- > 0;) {
            const Step step(*this, indexed("layers", i));
            const InJson& in = list[i];
            if (!in.is_object()) fail("is not an object");
            LayerNode* layer = i + 1 == list.size() ? doc.layers().front().get() : doc.addLayer("");
            layer->title = text(in, "title");
            const bool locked = flag(in, "locked"), hidden = flag(in, "hidden");
            contents(doc, layer->group, in, 0);
            layer->locked = locked;
            layer->visible = !hidden;
        }
    }

    // Art is listed topmost first and each new piece goes on top, so the list is read from its end.
    void contents(Document& doc, ArtObject* group, const InJson& object, std::size_t depth) {
        const InJson& list = this->list(object, "art", kMaxDocumentArt, "pieces of art");
        for (std::size_t i = list.size(); i-- > 0;) {
            const Step step(*this, indexed("art", i));
            const InJson& in = list[i];
            if (!in.is_object()) fail("is not an object");
            if (++artCount_ > kMaxDocumentArt)
                fail("the document holds more than " + std::to_string(kMaxDocumentArt) + " pieces of art");
            const std::string type = text(in, "type");
            const bool locked = flag(in, "locked"), hidden = flag(in, "hidden");
            ArtObject* art = nullptr;
            if (type == "group") {
                if (depth + 1 > kMaxDocumentNesting)
                    fail("groups are nested deeper than " + std::to_string(kMaxDocumentNesting) + " levels");
                art = doc.addGroup(group);
                contents(doc, art, in, depth + 1);
            } else if (type == "path") {
                art = doc.addPath(anchors(in), flag(in, "closed"), group);
                doc.setStyle(art, style(in));
            } else {
                fail("\"type\" " + host::quoted(type) + " is neither \"group\" nor \"path\"");
            }
            if (!art) fail("the host refused the art");
            doc.setLocked(art, locked);
            doc.setHidden(art, hidden);
        }
    }

    std::vector<ArtboardSegPoint> anchors(const InJson& object) {
        const InJson& list = this->list(object, "anchors", Document::kMaxAnchors, "anchors");
        std::vector<ArtboardSegPoint> out;
        out.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Step step(*this, indexed("anchors", i));
            const InJson& in = list[i];
            if (!in.is_object()) fail("is not an object");
            out.emplace_back(point(in, "p"), point(in, "in"), point(in, "out"), optionalFlag(in, "corner", true));
        }
        return out;
    }

    hdi::core::PathStyle style(const InJson& object) {
        hdi::core::PathStyle style;
        style.resolution = number(object, "resolution", style.resolution);
        if (const InJson& in = member(object, "stroke"); !in.is_null()) {
            const Step step(*this, "stroke");
            if (!in.is_object()) fail("is neither null nor an object");
            hdi::core::StrokeStyle& s = style.stroke;
            style.strokeVisible = true;
            s.color = color(in);
            s.width = number(member(in, "width"), "\"width\"");
            for (const InJson& v : list(in, "dash", kMaxDashValues, "dash lengths"))
                s.dash.values.push_back(number(v, "a dash length"));
            s.dash.offset = number(in, "dashOffset", 0.0);
            s.cap = static_cast<hdi::core::StrokeCap>(named(in, "cap", kCapNames, hdi::core::ButtCap));
            s.join = static_cast<hdi::core::StrokeJoin>(named(in, "join", kJoinNames, hdi::core::MiterJoin));
            s.miterLimit = number(in, "miterLimit", 0.0);
            s.overprint = optionalFlag(in, "overprint", false);
        }
        if (const InJson& in = member(object, "fill"); !in.is_null()) {
            const Step step(*this, "fill");
            if (!in.is_object()) fail("is neither null nor an object");
            style.fillVisible = true;
            style.fill.color = color(in);
            style.fill.overprint = optionalFlag(in, "overprint", false);
            style.evenOdd = optionalFlag(in, "evenOdd", false);
        }
        return style;
    }

    void entries(Dictionary& dict, const InJson& object, std::size_t depth) {
        if (!object.is_object()) fail("is not an object");
        if (depth > kMaxDocumentNesting)
            fail("dictionaries are nested deeper than " + std::to_string(kMaxDocumentNesting) + " levels");
        for (const auto& [key, in] : object.items()) {
            const Step step(*this, "[" + host::quoted(key) + "]");
            if (++entryCount_ > kMaxDocumentDictionaryEntries)
                fail("the dictionaries hold more than " + std::to_string(kMaxDocumentDictionaryEntries) + " entries");
            if (!in.is_object()) fail("is not an entry object");
            const std::string type = text(in, "type");
            const InJson& value = member(in, "value");
            DictionaryEntry entry;
            if (type == "dict") {
                DictionaryPtr nested = Dictionary::make();
                entries(*nested, value, depth + 1);
                entry = std::move(nested);
            } else if (type == "real") {
                // A real is a 32-bit float; any number is taken as the float nearest to it.
                if (!value.is_number()) fail("\"value\" of a real is not a number");
                entry = realEntryValue(value.get<double>());
            } else if (type == "int") {
                bool fits = false;
                if (value.is_number_unsigned()) {
                    fits = value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
                } else if (value.is_number_integer()) {
                    const std::int64_t v = value.get<std::int64_t>();
                    fits =
                        v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
                }
                if (!fits) fail("\"value\" of an int is not a 32-bit integer");
                entry = static_cast<std::int32_t>(value.get<std::int64_t>());
            } else if (type == "bool") {
                if (!value.is_boolean()) fail("\"value\" of a bool is not true or false");
                entry = value.get<bool>();
            } else if (type == "string") {
                if (!value.is_string()) fail("\"value\" of a string is not a text");
                entry = value.get<std::string>();
            } else {
                fail("\"type\" " + host::quoted(type) +
                     " is none of \"dict\", \"real\", \"int\", \"bool\", \"string\"");
            }
            dict.entries.emplace(key, std::move(entry));
        }
    }

    std::size_t artCount_ = 0;
    std::size_t entryCount_ = 0;
};

// A first pass over the text that builds nothing: it finds what is not JSON, and nesting deeper
// than any document needs, before a tree is built for it.
class JsonCheck : public nlohmann::json_sax<InJson> {
public:
    // Empty when the text is JSON within the depth limit, else what is wrong with it.
    std::string problem;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_object() override { return leave(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::json::exception& e) override {
        problem = jsonProblem(e.what(), token);
        return false;
    }

private:
    bool enter() {
        if (++depth_ <= kMaxJsonDepth) return true;
        problem = "the file is nested deeper than any document (" + std::to_string(kMaxJsonDepth) + " levels)";
        return false;
    }
    bool leave() {
        --depth_;
        return true;
    }

    std::size_t depth_ = 0;
};

InJson parse(std::string_view text) {
    JsonCheck check;
    if (!InJson::sax_parse(text, &check)) throw DocumentError(check.problem);
    try {
        return InJson::parse(text);
    } catch (const InJson::exception& e) {
        throw DocumentError(jsonProblem(e.what(), ""));
    }
}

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

std::unique_ptr<Document> readDocumentText(std::string_view text, std::string& error) {
    try {
        if (text.size() > kMaxDocumentFileBytes) throw DocumentError("the file is larger than 64 MiB");
        return Reader().document(parse(text));
    } catch (const DocumentError& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read the document";
    }
    return nullptr;
}

bool saveDocumentFile(const Document& doc, const std::filesystem::path& path, std::string& error) {
    std::string text;
    if (!writeDocumentText(doc, text, error)) return false;
    if (writeFileAtomically(path, text)) return true;
    error = "the file could not be written";
    return false;
}

std::unique_ptr<Document> readDocumentFile(const std::filesystem::path& path, std::string& error) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) {
        error = std::filesystem::exists(path, failed) ? "not a regular file" : "no such file";
        return nullptr;
    }
    if (std::filesystem::file_size(path, failed) > kMaxDocumentFileBytes && !failed) {
        error = "the file is larger than 64 MiB";
        return nullptr;
    }
    const std::optional<std::string> text = readWholeFile(path, kMaxDocumentFileBytes);
    if (!text) {
        error = "the file cannot be read";
        return nullptr;
    }
    return readDocumentText(*text, error);
}

}  // namespace host
