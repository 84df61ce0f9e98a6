/*
 * Builds a Document from JSON by taking the parser's events and keeping a stack of frames, one per
 * open JSON container, each tagged with the kind of thing it reads. A key picks the member the
 * next value belongs to. Each value or opened container goes to the handler for the top frame's
 * kind, which either pushes a frame for what it reads or records a fault; a container no handler
 * takes gets a Skip frame. Faults are ranked so a frame keeps only its most important one, and on
 * closing each frame checks its required members and passes its fault outward.
 */
#include "DocumentReader.h"

#include <string_view>
#include <utility>
#include <vector>

#include "host/JsonEvents.h"
#include "host/Quote.h"

namespace host::documentformat {

using Kind = DocumentReader::Kind;
using Member = DocumentReader::Member;
using Value = DocumentReader::Value;
using Scalar = DocumentReader::Scalar;

namespace {

// Indexed by Member's value, so its order must match the enumeration. The first three entries have
// no name in the file.
constexpr std::string_view kMemberNames[] = {
    "",       "",           "",          "format",  "version", "name",    "layers", "dictionary", "title",
    "locked", "hidden",     "art",       "type",    "closed",  "anchors", "stroke", "fill",       "resolution",
    "p",      "in",         "out",       "corner",  "color",   "width",   "dash",   "dashOffset", "cap",
    "join",   "miterLimit", "overprint", "evenOdd", "gray",    "rgb",     "value"};

// One bit per member in a 64-bit set, so Member must keep fewer than 64 values.
constexpr std::uint64_t bit(Member m) { return std::uint64_t{1} << static_cast<int>(m); }
template <typename... Members>
constexpr std::uint64_t bits(Members... members) {
    // Example: bits(M::P, M::In) sets the bits of both members.
    return (bit(members) | ...);
}

// The members each kind of object knows; any other member is passed over.
std::uint64_t knownMembers(Kind kind) {
    using M = Member;
    // Kinds not listed know no members. Dictionary keys never come here, since key() handles them
    // first.
    switch (kind) {
        case Kind::Root: return bits(M::Format, M::Version, M::Name, M::Layers, M::Dictionary);
        case Kind::Layer: return bits(M::Title, M::Locked, M::Hidden, M::Art);
        case Kind::Node:
            return bits(M::Type, M::Locked, M::Hidden, M::Art, M::Closed, M::Anchors, M::Stroke, M::Fill,
                        M::Resolution);
        case Kind::Anchor: return bits(M::P, M::In, M::Out, M::Corner);
        case Kind::Stroke:
            return bits(M::Color, M::Width, M::Dash, M::DashOffset, M::Cap, M::Join, M::MiterLimit, M::Overprint);
        case Kind::Fill: return bits(M::Color, M::Overprint, M::EvenOdd);
        case Kind::Color: return bits(M::Gray, M::Rgb);
        case Kind::Entry: return bits(M::Type, M::Value);
        default: return 0;
    }
}

// Looked up for every member of the file, so compared only with the names of the same length.
Member memberNamed(std::string_view name) {
    using M = Member;
    const auto among = [&](std::initializer_list<M> members) {
        for (M m : members) {
            if (name == kMemberNames[static_cast<int>(m)]) return m;
        }
        return M::Other;
    };
    // Example: "color" has 5 characters, so it is compared only with title, color, width and
    // value. A length with no case, such as 8, is Other.
    switch (name.size()) {
        case 1: return among({M::P});
        case 2: return among({M::In});
        case 3: return among({M::Out, M::Art, M::Cap, M::Rgb});
        case 4: return among({M::Type, M::Name, M::Fill, M::Dash, M::Join, M::Gray});
        case 5: return among({M::Title, M::Color, M::Width, M::Value});
        case 6: return among({M::Locked, M::Hidden, M::Closed, M::Stroke, M::Format, M::Layers, M::Corner});
        case 7: return among({M::Anchors, M::Version, M::EvenOdd});
        case 9: return among({M::Overprint});
        case 10: return among({M::Dictionary, M::Resolution, M::DashOffset, M::MiterLimit});
        default: return M::Other;
    }
}

}  // namespace

std::string_view plainName(Member m) { return kMemberNames[static_cast<int>(m)]; }

std::string memberName(Member m) {
    std::string name = "\"";
    name += plainName(m);
    name += '"';
    return name;
}

// A piece of art's rank 0 is its place beyond the art limit; a group's 4 its nesting; a piece of
// unknown type ranks 9.
int rankOf(Kind kind, Member m) {
    using M = Member;
    switch (kind) {
        // A lower rank wins: a bad "format" (0) outranks a bad "name" (2).
        case Kind::Root: return m == M::Format ? 0 : m == M::Version ? 1 : m == M::Name ? 2 : m == M::Layers ? 3 : 4;
        case Kind::Layer: return m == M::Title ? 0 : m == M::Locked ? 1 : m == M::Hidden ? 2 : 3;
        case Kind::Node:
            switch (m) {
                case M::None: return 0;
                case M::Type: return 1;
                case M::Locked: return 2;
                case M::Hidden: return 3;
                case M::Anchors: return 4;
                case M::Art:
                case M::Closed: return 5;
                case M::Resolution: return 6;
                case M::Stroke: return 7;
                default: return 8;
            }
        case Kind::Anchor: return m == M::P ? 0 : m == M::In ? 1 : m == M::Out ? 2 : 3;
        case Kind::Stroke:
            switch (m) {
                case M::Color: return 0;
                case M::Width: return 1;
                case M::Dash: return 2;
                case M::DashOffset: return 3;
                case M::Cap: return 4;
                case M::Join: return 5;
                case M::MiterLimit: return 6;
                default: return 7;
            }
        case Kind::Fill: return m == M::Color ? 0 : m == M::Overprint ? 1 : 2;
        case Kind::Color: return m == M::None ? 0 : 1;
        case Kind::Entry: return m == M::Type ? 0 : 1;
        default: return 0;
    }
}

std::string shown(const Scalar& v) {
    switch (v.kind) {
        case Value::Null: return "null";
        case Value::Boolean: return v.flag ? "true" : "false";
        case Value::Integer: return std::to_string(v.integer);
        case Value::Unsigned: return std::to_string(v.whole);
        case Value::Float:
            // Floats are shown as written in the file, cut to kQuotedCharacters with "..." after.
            return v.written->size() <= kQuotedCharacters ? *v.written
                                                          : v.written->substr(0, kQuotedCharacters) + "...";
        // Texts are shown quoted and escaped by host::quoted.
        case Value::String: return host::quoted(*v.text);
        case Value::Object: return "{...}";
        case Value::Array: return "[...]";
    }
    return "";
}

double numberOf(const Scalar& v) {
    switch (v.kind) {
        case Value::Integer: return static_cast<double>(v.integer);
        case Value::Unsigned: return static_cast<double>(v.whole);
        default: return v.number;
    }
}

DocumentReader::DocumentReader() {
    // Never more: references into these stay good while frames come and go.
    frames_.reserve(kMaxJsonDepth + 1);
    nodes_.reserve(kMaxJsonDepth + 1);
    entries_.reserve(kMaxJsonDepth + 1);
}

DocumentReader::~DocumentReader() = default;

std::unique_ptr<Document> DocumentReader::read(std::string_view text, std::string& error) {
    doc_ = std::make_unique<Document>("");
    // Our own parser, not nlohmann's: it hands over the same events in memory bounded by the text,
    // and refuses whatever follows the document, a NUL byte included.
    JsonPlace stopped;
    // A true from every event keeps the parse going; only parse_error and a refused open stop it.
    parseJsonEvents(text, *this, &stopped);
    // Only the nesting stops the parser before its end; the reading stops there, so no fault of
    // the JSON text further on is named instead.
    if (stopped.line != 0)
        jsonFault_ += " at line " + std::to_string(stopped.line) + ", column " + std::to_string(stopped.column);
    // JSON faults come first, then a file that is not an object, then the document's own fault.
    if (!jsonFault_.empty()) error = std::move(jsonFault_);
    else if (notAnObject_) error = "the file holds no JSON object";
    else if (!documentFault_.empty()) error = std::move(documentFault_);
    else {
        // The name is applied only to a document that is returned.
        doc_->setName(std::move(name_));
        return std::move(doc_);
    }
    return nullptr;
}

// --- The parser's events

bool DocumentReader::null() {
    // A default Scalar stands for null.
    Scalar v;
    return scalar(v);
}

bool DocumentReader::boolean(bool value) {
    Scalar v;
    v.kind = Value::Boolean;
    v.flag = value;
    return scalar(v);
}

bool DocumentReader::number_integer(number_integer_t value) {
    Scalar v;
    v.kind = Value::Integer;
    v.integer = value;
    return scalar(v);
}

bool DocumentReader::number_unsigned(number_unsigned_t value) {
    Scalar v;
    v.kind = Value::Unsigned;
    v.whole = value;
    return scalar(v);
}

bool DocumentReader::number_float(number_float_t value, const string_t& text) {
    Scalar v;
    v.kind = Value::Float;
    v.number = value;
    // The text belongs to the parser and is valid only during this call.
    v.written = &text;
    return scalar(v);
}

bool DocumentReader::string(string_t& value) {
    Scalar v;
    v.kind = Value::String;
    // Handlers get a pointer to the parser's string, so they may move out of it.
    v.text = &value;
    return scalar(v);
}

// JSON text holds none.
bool DocumentReader::binary(binary_t&) {
    Scalar v;
    return scalar(v);
}

bool DocumentReader::start_object(std::size_t) { return open(Value::Object); }
bool DocumentReader::start_array(std::size_t) { return open(Value::Array); }

bool DocumentReader::end_object() {
    // Every close is handed on, whatever kind of frame is on top.
    close();
    return true;
}

bool DocumentReader::end_array() {
    close();
    return true;
}

bool DocumentReader::key(string_t& name) {
    Frame& f = frames_.back();
    // Keys inside skipped values are ignored.
    if (f.kind == Kind::Skip) return true;
    if (f.kind == Kind::Dictionary) {
        // Dictionary keys are free text, not members, and follow their own rules.
        dictionaryKey(f, name);
        return true;
    }
    const Member m = memberNamed(name);
    f.member = Member::None;
    if ((knownMembers(f.kind) & bit(m)) == 0) {
        // An unknown member's value is passed over without a fault.
        f.member = Member::Other;
    } else if (f.seen & bit(m)) {
        // A repeated member is a fault, and its second value is ignored, so the first one counts.
        recordHere(m, memberName(m) + " appears twice");
        f.member = Member::Other;
    } else {
        f.seen |= bit(m);
        f.member = m;
    }
    return true;
}

bool DocumentReader::parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) {
    // The message starts with the library's code in brackets, of no use to the reader; the parser
    // quotes the file's own text in it escaped and cut short already, so that the rest fits.
    constexpr std::string_view kNotJson = "the file is not JSON: ";
    static_assert(kNotJson.size() + kMaxJsonFaultCharacters <= 300, "a refusal is one short line");
    std::string_view what = e.what();
    // Example: "[json.exception.parse_error.101] parse error..." keeps only "parse error...".
    if (const auto end = what.find("] "); what.starts_with('[') && end != std::string_view::npos)
        what.remove_prefix(end + 2);
    jsonFault_ = kNotJson;
    jsonFault_ += what;
    // Returning false ends the parse.
    return false;
}

bool DocumentReader::open(Value kind) {
    // Because of this limit, frames_ never outgrows its reserve.
    if (frames_.size() >= kMaxJsonDepth) {
        jsonFault_ = "the file is nested deeper than any document (" + std::to_string(kMaxJsonDepth) + " levels)";
        return false;
    }
    const std::size_t before = frames_.size();
    if (frames_.empty()) {
        // The outermost container must be an object; an array only marks notAnObject_, and its
        // contents are skipped.
        if (kind == Value::Object) push(Kind::Root);
        else notAnObject_ = true;
    } else {
        Scalar v;
        v.kind = kind;
        // The handler for the enclosing frame decides whether to push a frame for this container.
        dispatch(frames_.back(), v);
    }
    // What nothing reads is passed over.
    if (frames_.size() == before) push(Kind::Skip);
    return true;
}

bool DocumentReader::scalar(Scalar& value) {
    // A bare value at the top level means the file is not an object.
    if (frames_.empty()) notAnObject_ = true;
    else dispatch(frames_.back(), value);
    return true;
}

void DocumentReader::dispatch(Frame& top, Scalar& v) {
    switch (top.kind) {
        case Kind::Root: return rootValue(top, v);
        case Kind::Layers: return layersValue(top, v);
        case Kind::Layer: return layerValue(top, v);
        case Kind::Art: return artValue(top, v);
        case Kind::Node: return nodeValue(top, v);
        case Kind::Anchors: return anchorsValue(top, v);
        case Kind::Anchor: return anchorValue(top, v);
        case Kind::Point: return pointValue(top, v);
        case Kind::Stroke: return strokeValue(top, v);
        case Kind::Fill: return fillValue(top, v);
        case Kind::Color: return colorValue(top, v);
        case Kind::Rgb: return rgbValue(top, v);
        case Kind::Dash: return dashValue(top, v);
        case Kind::Dictionary: return dictionaryValue(top, v);
        case Kind::Entry: return entryValue(top, v);
        case Kind::Skip: return;
    }
}

void DocumentReader::close() {
    switch (frames_.back().kind) {
        case Kind::Root: return closeRoot();
        case Kind::Layers: return closeLayers();
        case Kind::Layer: return closeLayer();
        case Kind::Art: return closeArt();
        case Kind::Node: return closeNode();
        case Kind::Anchors: return closeAnchors();
        case Kind::Anchor: return closeAnchor();
        case Kind::Point: return closePoint();
        case Kind::Stroke:
        // Stroke and fill objects close the same way.
        case Kind::Fill: return closePaint();
        case Kind::Color: return closeColor();
        case Kind::Rgb: return closeRgb();
        case Kind::Dash: return closeDash();
        case Kind::Dictionary: return closeDictionary();
        case Kind::Entry: return closeEntry();
        // Skipped containers close with no checks.
        case Kind::Skip: frames_.pop_back(); return;
    }
}

void DocumentReader::push(Kind kind) {
    frames_.emplace_back();
    frames_.back().kind = kind;
}

void DocumentReader::pushArt(ArtObject* group, std::size_t depth) {
    push(Kind::Art);
    frames_.back().group = group;
    frames_.back().depth = depth;
}

void DocumentReader::pushDictionary(Dictionary* target, std::size_t depth) {
    push(Kind::Dictionary);
    frames_.back().target = target;
    frames_.back().depth = depth;
}

// --- Places and faults

std::string DocumentReader::place(std::size_t frames) const {
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < frames; ++i) {
        const Frame& f = frames_[i];
        switch (f.kind) {
            case Kind::Root:
                if (f.member == Member::Dictionary) steps.emplace_back("dictionary");
                break;
            // count is bumped as each element arrives, so count - 1 is the element being read.
            // Example: layers[0].art[2].stroke.
            case Kind::Layers: steps.push_back(indexed("layers", f.count - 1)); break;
            case Kind::Art: steps.push_back(indexed("art", f.count - 1)); break;
            case Kind::Anchors: steps.push_back(indexed("anchors", f.count - 1)); break;
            case Kind::Node:
                if (f.member == Member::Stroke) steps.emplace_back("stroke");
                else if (f.member == Member::Fill) steps.emplace_back("fill");
                break;
            case Kind::Dictionary:
                // A key step only while an entry's value is being read.
                if (f.member == Member::Entry) steps.push_back(keyStep(f.key));
                break;
            default: break;
        }
    }
    return placeOf(steps);
}

bool DocumentReader::seen(const Frame& frame, Member member) { return (frame.seen & bit(member)) != 0; }

DocumentReader::Fault& DocumentReader::slot(Frame& frame, Member member) {
    if (frame.kind == Kind::Node) {
        // In a node, faults about group-only and path-only members go to the node's own slots,
        // kept apart from the frame's other faults.
        if (member == Member::Art) return node().groupFault;
        if (member == Member::Anchors || member == Member::Closed || member == Member::Resolution ||
            member == Member::Stroke || member == Member::Fill)
            return node().pathFault;
    }
    return frame.fault;
}

void DocumentReader::record(Frame& frame, Member member, std::string message) {
    // The slot keeps the message only if its rank wins.
    slot(frame, member).offer(rankOf(frame.kind, member), std::move(message));
}

void DocumentReader::element(Frame& frame, std::string message) {
    // Only the first faulty element of an array is reported; later elements are not checked once
    // it is stopped.
    if (frame.stopped) return;
    frame.stopped = true;
    frame.fault.offer(0, std::move(message));
}

// The fault of the value just read, for the frame that holds it.
void DocumentReader::fault(std::string message) {
    Frame& f = frames_.back();
    switch (f.kind) {
        case Kind::Layers:
        case Kind::Art:
        case Kind::Anchors:
        case Kind::Dictionary: return element(f, std::move(message));
        // A fault inside an entry's value goes to the entry.
        case Kind::Entry: return entry().nestedFault.offer(0, std::move(message));
        default: return record(f, f.member, std::move(message));
    }
}

// A place costs as many steps as the frame is deep: it is named only for a fault that would be
// kept, not for one that a fault already found outranks.
void DocumentReader::recordHere(Member member, const std::string& what) {
    Frame& frame = frames_.back();
    Fault& kept = slot(frame, member);
    const int rank = rankOf(frame.kind, member);
    // Example: with a "format" fault (rank 0) kept, a later "name" fault (rank 2) is dropped
    // without building its place.
    if (rank < kept.rank) kept.offer(rank, at(what));
}

void DocumentReader::require(Member member) {
    // Required members are checked when a frame closes; member is None there, so the place names
    // the object itself.
    if (!seen(frames_.back(), member)) recordHere(member, "lacks " + memberName(member));
}

// --- The document

void DocumentReader::rootValue(Frame& f, Scalar& v) {
    switch (f.member) {
        case Member::Format:
            if (v.kind != Value::String || *v.text != kDocumentFormat)
                record(f, f.member,
                       at(std::string("\"format\" is not \"") + kDocumentFormat + "\": not a document file"));
            break;
        case Member::Version: {
            // The version may come as a signed or an unsigned integer; either must equal
            // kDocumentFormatVersion.
            const bool supported = (v.kind == Value::Integer && v.integer == kDocumentFormatVersion) ||
                                   (v.kind == Value::Unsigned && v.whole == kDocumentFormatVersion);
            if (!supported)
                record(f, f.member,
                       at("\"version\" " + shown(v) + " is not supported (only version " +
                          std::to_string(kDocumentFormatVersion) + ")"));
            break;
        }
        case Member::Name:
            // The name is held until read succeeds.
            if (v.kind == Value::String) name_ = std::move(*v.text);
            else record(f, f.member, at("\"name\" is not a text"));
            break;
        case Member::Layers:
            if (v.kind == Value::Array) push(Kind::Layers);
            else record(f, f.member, at("\"layers\" is not an array"));
            break;
        case Member::Dictionary:
            // The file's dictionary fills the document's own, at depth 0.
            if (v.kind == Value::Object) pushDictionary(doc_->dictionary().get(), 0);
            else record(f, f.member, at("is not an object"));
            break;
        default: break;
    }
}

void DocumentReader::closeRoot() {
    Frame& f = frames_.back();
    f.member = Member::None;
    for (Member m : {Member::Format, Member::Version, Member::Name, Member::Layers}) require(m);
    // Named at its own place, as this fault has always been named.
    if (!seen(f, Member::Dictionary)) record(f, Member::Dictionary, "dictionary: lacks \"dictionary\"");
    // The root's surviving fault becomes the document fault.
    documentFault_ = std::move(f.fault.message);
    frames_.pop_back();
}

void DocumentReader::layersValue(Frame& f, Scalar& v) {
    // Elements are counted even past the limit or after a fault, so closeLayers can give the real
    // count, but none of them is read then.
    if (++f.count > kMaxDocumentLayers || f.stopped) return;
    if (v.kind != Value::Object) return element(f, at("is not an object"));
    // The document's own first layer takes the topmost; each after it goes below.
    layer_ = f.count == 1 ? doc_->layers().front().get() : doc_->addLayerAtBottom("");
    // Reset per layer; they are applied when the layer closes.
    layerLocked_ = layerHidden_ = false;
    push(Kind::Layer);
}

void DocumentReader::closeLayers() {
    Frame& f = frames_.back();
    std::string message;
    // Too many layers outranks a faulty element, which outranks an empty array.
    if (f.count > kMaxDocumentLayers)
        message = atParent("\"layers\" holds " + std::to_string(f.count) + " layers, more than " +
                           std::to_string(kMaxDocumentLayers));
    else if (f.stopped) message = std::move(f.fault.message);
    else if (f.count == 0) message = atParent("\"layers\" is empty: a document has at least one layer");
    // Popped first so that fault() records the message in the root frame, against its "layers"
    // member.
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

void DocumentReader::layerValue(Frame& f, Scalar& v) {
    switch (f.member) {
        case Member::Title:
            if (v.kind == Value::String) layer_->title = std::move(*v.text);
            else record(f, f.member, at("\"title\" is not a text"));
            break;
        case Member::Locked:
        case Member::Hidden:
            if (v.kind != Value::Boolean) record(f, f.member, at(memberName(f.member) + " is not true or false"));
            else (f.member == Member::Locked ? layerLocked_ : layerHidden_) = v.flag;
            break;
        case Member::Art:
            if (v.kind == Value::Array) pushArt(layer_->group, 0);
            else record(f, f.member, at("\"art\" is not an array"));
            break;
        default: break;
    }
}

void DocumentReader::closeLayer() {
    Frame& f = frames_.back();
    f.member = Member::None;
    for (Member m : {Member::Title, Member::Locked, Member::Hidden, Member::Art}) require(m);
    // Locked and hidden last, so that nothing refuses the art put into it.
    layer_->locked = layerLocked_;
    layer_->visible = !layerHidden_;
    std::string message = std::move(f.fault.message);
    // The layer's fault goes to the Layers frame as an element fault, so only the first faulty
    // layer is named.
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

}  // namespace host::documentformat
