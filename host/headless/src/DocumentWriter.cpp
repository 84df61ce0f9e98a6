// The document file's writer: the document written straight into one text, numbers in their
// shortest form that reads back exactly, texts escaped as JSON escapes them.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentFormat.h"
#include "ShortestNumber.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "host/Quote.h"

namespace host {

namespace {

using namespace documentformat;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;
using hdi::core::ArtColor;

constexpr char kHex[] = "0123456789abcdef";

// A member left out of the file reads back as its default, so it is left out only when it is
// the default bit for bit: negative zero is written, as is NaN (which the writer then refuses).
bool differs(double value, double byDefault) { return std::memcmp(&value, &byDefault, sizeof value) != 0; }
const hdi::core::PathStyle kDefaultStyle;

// The sink failed to take a piece: the file's side knows why.
struct SinkFailed {};

// The text goes to the sink in pieces of about this size, so a large document is never held
// whole; without a sink it is kept whole in out.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

class Writer {
public:
    Writer(std::string& out, const TextSink* sink) : out_(out), sink_(sink) {}

    // Throws DocumentError for what the format cannot carry; a text that is not UTF-8, and a text
    // longer than a file may be, are told by notUtf8() and tooLarge() once the walk is done, so
    // that any other fault is named first.
    void document(const Document& doc) {
        raw(R"({"format":")");
        raw(kDocumentFormat);
        raw(R"(","version":)");
        raw(std::to_string(kDocumentFormatVersion));
        raw(R"(,"name":)");
        text(doc.name());
        if (doc.layers().size() > kMaxDocumentLayers)
            fail("the document has more than " + std::to_string(kMaxDocumentLayers) + " layers");
        raw(R"(,"layers":[)");
        for (std::size_t i = 0; i < doc.layers().size(); ++i) {
            const Step step(*this, "layers", i);
            const LayerNode& layer = *doc.layers()[i];
            raw(i ? R"(,{"title":)" : R"({"title":)");
            text(layer.title);
            raw(R"(,"locked":)");
            flag(layer.locked);
            raw(R"(,"hidden":)");
            flag(!layer.visible);
            raw(R"(,"art":[)");
            contents(layer.group, 0);
            raw("]}");
        }
        raw(R"(],"dictionary":)");
        const Step step(*this, "dictionary");
        dictionary(*doc.dictionary(), 0);
        raw("}\n");
        checkSize();
    }

    bool notUtf8() const { return notUtf8_; }
    bool tooLarge() const { return tooLarge_ || written_ + out_.size() > kMaxDocumentFileBytes; }

private:
    // Where in the document the walk is, so that a fault names the part it is about.
    struct Place {
        const char* name;  // "layers", "art", "dictionary", or null for a dictionary key
        std::size_t index;
        const std::string* key;
    };
    class Step {
    public:
        Step(Writer& w, const char* name, std::size_t index = kNoIndex) : w_(w) {
            w_.where_.push_back({name, index, nullptr});
        }
        Step(Writer& w, const std::string& key) : w_(w) { w_.where_.push_back({nullptr, 0, &key}); }
        ~Step() { w_.where_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Writer& w_;
    };
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    [[noreturn]] void fail(const std::string& what) const {
        std::vector<std::string> steps;
        for (const Place& p : where_) {
            if (!p.name) steps.push_back(keyStep(*p.key));
            else steps.push_back(p.index == kNoIndex ? std::string(p.name) : indexed(p.name, p.index));
        }
        throw DocumentError(located(placeOf(steps), what));
    }

    void raw(std::string_view piece) { out_.append(piece); }
    void flag(bool value) { raw(value ? "true" : "false"); }

    // A text that would not open again is not written whole; the walk goes on so that a fault
    // named before it wins, and only the end tells. So does a text past the size limit, which is
    // dropped as it goes so that the memory it takes stays bounded.
    // A text that will be refused is not handed on either.
    void checkSize() {
        if (written_ + out_.size() > kMaxDocumentFileBytes) {
            tooLarge_ = true;
            out_.clear();
            return;
        }
        if (!sink_ || out_.size() < kPieceBytes || tooLarge_ || notUtf8_) return;
        if (!(*sink_)(out_)) throw SinkFailed{};
        written_ += out_.size();
        out_.clear();
    }

    // As JSON escapes it: the quote, the backslash and C0 controls, the common ones by letter.
    void text(std::string_view s) {
        out_ += '"';
        std::size_t plain = 0;  // where the bytes not yet copied start
        for (std::size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
                ++i;
                continue;
            }
            if (c >= 0x80) {
                char32_t code = 0;
                const std::size_t length = utf8Character(s.substr(i), code);
                if (length == 0) notUtf8_ = true;
                i += length ? length : 1;
                continue;
            }
            out_.append(s.substr(plain, i - plain));
            out_ += '\\';
            switch (c) {
                case '"': out_ += '"'; break;
                case '\\': out_ += '\\'; break;
                case '\b': out_ += 'b'; break;
                case '\f': out_ += 'f'; break;
                case '\n': out_ += 'n'; break;
                case '\r': out_ += 'r'; break;
                case '\t': out_ += 't'; break;
                default:
                    out_ += "u00";
                    out_ += kHex[c >> 4];
                    out_ += kHex[c & 0xF];
                    break;
            }
            plain = ++i;
        }
        out_.append(s.substr(plain));
        out_ += '"';
    }

    // The shortest text that reads back as the same number. Negative zero keeps its fraction,
    // which makes it read back as a fractional number, signed.
    void number(double value) {
        if (!std::isfinite(value)) fail("holds a number that is not finite");
        if (value == 0.0 && std::signbit(value)) return raw("-0.0");
        appendShortestNumber(out_, value);
    }

    void point(const ArtboardPoint& p) {
        out_ += '[';
        number(p.x);
        out_ += ',';
        number(p.y);
        out_ += ']';
    }

    void color(const ArtColor& c) {
        switch (c.kind()) {
            case ArtColor::GrayKind:
                raw(R"({"gray":)");
                number(c.gray());
                raw("}");
                break;
            case ArtColor::RGBKind:
                raw(R"({"rgb":[)");
                number(c.red());
                out_ += ',';
                number(c.green());
                out_ += ',';
                number(c.blue());
                raw("]}");
                break;
            default: raw("null"); break;
        }
    }

    void contents(const ArtObject* group, std::size_t depth) {
        std::size_t index = 0;
        for (const ArtObject* c = group->firstChild; c; c = c->next, ++index) {
            const Step step(*this, "art", index);
            if (++artCount_ > kMaxDocumentArt)
                fail("the document holds more than " + std::to_string(kMaxDocumentArt) + " pieces of art");
            if (index) out_ += ',';
            if (c->isPath()) path(c);
            else this->group(c, depth + 1);
            checkSize();
        }
    }

    void group(const ArtObject* art, std::size_t depth) {
        if (depth > kMaxDocumentNesting)
            fail("groups are nested deeper than " + std::to_string(kMaxDocumentNesting) + " levels");
        raw(R"({"type":"group","locked":)");
        flag(art->locked);
        raw(R"(,"hidden":)");
        flag(art->hidden);
        raw(R"(,"art":[)");
        contents(art, depth);
        raw("]}");
    }

    void path(const ArtObject* art) {
        const hdi::core::PathStyle& style = art->style();
        raw(R"({"type":"path","locked":)");
        flag(art->locked);
        raw(R"(,"hidden":)");
        flag(art->hidden);
        raw(R"(,"closed":)");
        flag(art->closed());
        raw(R"(,"anchors":[)");
        bool first = true;
        for (const ArtboardSegPoint& a : art->segs()) {
            raw(first ? R"({"p":)" : R"(,{"p":)");
            first = false;
            point(a.p);
            raw(R"(,"in":)");
            point(a.in);
            raw(R"(,"out":)");
            point(a.out);
            raw(a.corner ? "}" : R"(,"corner":false})");
        }
        raw(R"(],"stroke":)");
        if (!style.strokeVisible) {
            raw("null");
        } else {
            const hdi::core::StrokeStyle& s = style.stroke;
            raw(R"({"color":)");
            color(s.color);
            raw(R"(,"width":)");
            number(s.width);
            if (s.dash.values.size() > kMaxDashValues)
                fail("the stroke has more than " + std::to_string(kMaxDashValues) + " dash lengths");
            raw(R"(,"dash":[)");
            for (std::size_t i = 0; i < s.dash.values.size(); ++i) {
                if (i) out_ += ',';
                number(s.dash.values[i]);
            }
            out_ += ']';
            if (differs(s.dash.offset, kDefaultStyle.stroke.dash.offset))
                raw(R"(,"dashOffset":)"), number(s.dash.offset);
            if (s.cap != hdi::core::ButtCap) raw(R"(,"cap":")"), raw(kCapNames[s.cap]), out_ += '"';
            if (s.join != hdi::core::MiterJoin) raw(R"(,"join":")"), raw(kJoinNames[s.join]), out_ += '"';
            if (differs(s.miterLimit, kDefaultStyle.stroke.miterLimit)) raw(R"(,"miterLimit":)"), number(s.miterLimit);
            if (s.overprint) raw(R"(,"overprint":true)");
            out_ += '}';
        }
        raw(R"(,"fill":)");
        if (!style.fillVisible) {
            raw("null");
        } else {
            raw(R"({"color":)");
            color(style.fill.color);
            if (style.fill.overprint) raw(R"(,"overprint":true)");
            if (style.evenOdd) raw(R"(,"evenOdd":true)");
            out_ += '}';
        }
        if (differs(style.resolution, kDefaultStyle.resolution)) raw(R"(,"resolution":)"), number(style.resolution);
        out_ += '}';
    }

    void dictionary(const Dictionary& dict, std::size_t depth) {
        if (depth > kMaxDocumentNesting)
            fail("dictionaries are nested deeper than " + std::to_string(kMaxDocumentNesting) + " levels");
        out_ += '{';
        bool first = true;
        for (const auto& [key, entry] : dict.entries) {
            const Step step(*this, key);
            if (++entryCount_ > kMaxDocumentDictionaryEntries)
                fail("the dictionaries hold more than " + std::to_string(kMaxDocumentDictionaryEntries) + " entries");
            if (!first) out_ += ',';
            first = false;
            text(key);
            raw(R"(:{"type":")");
            raw(kEntryTypes[entry.index()]);
            raw(R"(","value":)");
            if (const auto* nested = std::get_if<DictionaryPtr>(&entry)) {
                if (*nested) dictionary(**nested, depth + 1);
                else raw("{}");
            } else if (const auto* real = std::get_if<float>(&entry)) {
                number(*real);  // widened exactly, so it is written as the float it is
            } else if (const auto* integer = std::get_if<std::int32_t>(&entry)) {
                raw(std::to_string(*integer));
            } else if (const auto* boolean = std::get_if<bool>(&entry)) {
                flag(*boolean);
            } else {
                text(std::get<std::string>(entry));
            }
            out_ += '}';
            checkSize();
        }
        out_ += '}';
    }

    std::string& out_;
    const TextSink* sink_;
    std::size_t written_ = 0;  // handed to the sink
    std::vector<Place> where_;
    std::size_t artCount_ = 0;
    std::size_t entryCount_ = 0;
    bool notUtf8_ = false;
    bool tooLarge_ = false;
};

}  // namespace

bool writeDocumentText(const Document& doc, const TextSink& write, std::string& error) {
    try {
        std::string out;
        Writer writer(out, &write);
        writer.document(doc);
        // Every file saved must open again.
        if (writer.notUtf8()) {
            error = "a text of the document is not UTF-8";
        } else if (writer.tooLarge()) {
            error = "the document is larger than a document file may be (64 MiB)";
        } else {
            return write(out);
        }
    } catch (const DocumentError& e) {
        error = e.what();
    } catch (const SinkFailed&) {
        return false;
    } catch (const std::bad_alloc&) {
        error = "not enough memory to write the document";
    }
    return false;
}

bool writeDocumentText(const Document& doc, std::string& text, std::string& error) {
    std::string whole;
    const TextSink keep = [&whole](std::string_view piece) {
        whole.append(piece);
        return true;
    };
    if (!writeDocumentText(doc, keep, error)) return false;
    text = std::move(whole);
    return true;
}

}  // namespace host
