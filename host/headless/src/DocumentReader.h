// The document file's reader: the JSON text parsed once, straight into a new document, by the
// JSON library's event (SAX) interface. A stack of frames, one for each array or object open in
// the text, says what each value is; the format's limits are checked as the text goes by, and
// what the format does not know is passed over without being kept.
//
// Every object checks its members in one fixed order, whatever order the file gives them in: a
// fault found in a member is kept (the first by that order wins) and the object reports it when it
// ends, where a missing member is also known. An array reports the first element at fault, unless
// it holds more elements than it may. A piece of art whose "type" comes after its other members is
// read both ways (its "art" into a new group, its anchors and style aside) until the type decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentFormat.h"
#include "hdi/core/ArtboardSegPoint.h"
#include "hdi/core/Style.h"
#include "host/Dictionary.h"
#include "host/Document.h"

namespace host::documentformat {

class DocumentReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    DocumentReader();
    ~DocumentReader() override;

    // The document the text holds; null, with the reason in error, when it holds none.
    std::unique_ptr<Document> read(std::string_view text, std::string& error);

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& text) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& e) override;

    // What is open in the text, or what a member's value is read as.
    enum class Kind : std::uint8_t {
        Root,
        Layers,
        Layer,
        Art,
        Node,
        Anchors,
        Anchor,
        Point,
        Stroke,
        Fill,
        Color,
        Rgb,
        Dash,
        Dictionary,
        Entry,
        Skip
    };

    // The members the format names; Other is any member it does not know, Entry a dictionary's.
    enum class Member : std::uint8_t {
        None,
        Other,
        Entry,
        Format,
        Version,
        Name,
        Layers,
        Dictionary,
        Title,
        Locked,
        Hidden,
        Art,
        Type,
        Closed,
        Anchors,
        Stroke,
        Fill,
        Resolution,
        P,
        In,
        Out,
        Corner,
        Color,
        Width,
        Dash,
        DashOffset,
        Cap,
        Join,
        MiterLimit,
        Overprint,
        EvenOdd,
        Gray,
        Rgb,
        Value
    };

    enum class Value : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Object, Array };

    // A value as the parser hands it over; a container only by its kind.
    struct Scalar {
        Value kind = Value::Null;
        bool flag = false;
        std::int64_t integer = 0;
        std::uint64_t whole = 0;
        double number = 0.0;
        std::string* text = nullptr;           // a text
        const std::string* written = nullptr;  // a fractional number as the file writes it
        bool isNumber() const { return kind == Value::Integer || kind == Value::Unsigned || kind == Value::Float; }
    };

    // The first fault by an object's order of checks, or an array's first.
    struct Fault {
        int rank = std::numeric_limits<int>::max();
        std::string message;
        bool empty() const { return message.empty(); }
        void offer(int r, std::string m) {
            if (r < rank) rank = r, message = std::move(m);
        }
        void offer(Fault&& other) { offer(other.rank, std::move(other.message)); }
    };

private:
    struct Frame {
        Kind kind = Kind::Skip;
        Member member = Member::None;  // the member whose value is being read
        bool stopped = false;          // an array's element at fault: the rest is only counted
        std::uint64_t seen = 0;        // members met, one bit each
        std::size_t count = 0;         // elements so far
        Fault fault;
        ArtObject* group = nullptr;    // Art: the group its pieces go into
        Dictionary* target = nullptr;  // Dictionary: where its entries go
        std::size_t depth = 0;         // Art: groups around it; Dictionary: dictionaries around it; Rgb: its
                                       // first channel that is not a number
        std::string key;               // Dictionary: the key of the entry being read
    };

    enum class ArtType : std::uint8_t { Unknown, Group, Path, NotText, Unnamed };
    struct NodeState {
        ArtObject* parent = nullptr;
        std::size_t depth = 0;  // groups around it
        ArtType type = ArtType::Unknown;
        std::string unnamedFault;  // the fault of a type the format does not know
        bool locked = false, hidden = false, closed = false;
        ArtObject* group = nullptr;  // its group, made when its "art" begins
        std::size_t artCountBefore = 0;
        std::vector<hdi::core::ArtboardSegPoint> anchors;
        hdi::core::PathStyle style;
        Fault groupFault, pathFault;  // faults that count only for that type
    };

    enum class EntryType : std::uint8_t { Unknown, Dict, Real, Int, Bool, String, NotText, Unnamed };
    struct EntryState {
        std::size_t depth = 0;  // dictionaries around the one holding it
        EntryType type = EntryType::Unknown;
        std::string unnamedType;  // quoted
        Scalar value;
        std::string text;
        DictionaryPtr nested;
        std::size_t entryCountBefore = 0;
        Fault nestedFault;
    };

    struct ColorState {
        bool gray = false, rgb = false;
        double channels[3] = {0, 0, 0};
    };

    bool open(Value kind);
    bool scalar(Scalar& value);
    void dispatch(Frame& top, Scalar& value);
    void close();
    void push(Kind kind);
    void pushArt(ArtObject* group, std::size_t depth);
    void pushDictionary(Dictionary* target, std::size_t depth);
    NodeState& node() { return nodes_.back(); }
    EntryState& entry() { return entries_.back(); }

    // Places and faults.
    std::string place(std::size_t frames) const;
    std::string at(const std::string& what) const { return located(place(frames_.size()), what); }
    std::string atParent(const std::string& what) const { return located(place(frames_.size() - 1), what); }
    // Where a fault of the member is kept: a piece of art keeps apart those that count only for a
    // group or only for a path.
    Fault& slot(Frame& frame, Member member);
    void record(Frame& frame, Member member, std::string message);
    // A fault of the member at the top frame, about that frame's place.
    void recordHere(Member member, const std::string& what);
    void element(Frame& frame, std::string message);
    void fault(std::string message);
    // The top frame lacks the member unless it has been seen.
    void require(Member member);
    static bool seen(const Frame& frame, Member member);

    // One for each kind of frame: a value met in it, and its end.
    void rootValue(Frame& f, Scalar& v);
    void closeRoot();
    void layersValue(Frame& f, Scalar& v);
    void closeLayers();
    void layerValue(Frame& f, Scalar& v);
    void closeLayer();
    void artValue(Frame& f, Scalar& v);
    void closeArt();
    void nodeValue(Frame& f, Scalar& v);
    void closeNode();
    void anchorsValue(Frame& f, Scalar& v);
    void closeAnchors();
    void anchorValue(Frame& f, Scalar& v);
    void closeAnchor();
    void pointValue(Frame& f, Scalar& v);
    void closePoint();
    void strokeValue(Frame& f, Scalar& v);
    void fillValue(Frame& f, Scalar& v);
    void closePaint();
    void colorValue(Frame& f, Scalar& v);
    void closeColor();
    void rgbValue(Frame& f, Scalar& v);
    void closeRgb();
    void dashValue(Frame& f, Scalar& v);
    void closeDash();
    void dictionaryKey(Frame& f, std::string& name);
    void dictionaryValue(Frame& f, Scalar& v);
    void closeDictionary();
    void entryValue(Frame& f, Scalar& v);
    void closeEntry();

    std::unique_ptr<Document> doc_;
    std::string name_;
    std::vector<Frame> frames_;
    std::vector<NodeState> nodes_;
    std::vector<EntryState> entries_;
    // Only one of each is open at a time.
    LayerNode* layer_ = nullptr;
    bool layerLocked_ = false, layerHidden_ = false;
    hdi::core::ArtboardSegPoint anchor_;
    double point_[2] = {0, 0};
    ColorState color_;
    // The anchors of the path being read, kept from path to path; each path takes a copy of
    // exactly their size.
    std::vector<hdi::core::ArtboardSegPoint> anchorBuffer_;
    std::size_t artCount_ = 0;
    std::size_t entryCount_ = 0;
    // The outcome: a fault of the JSON text, a text that holds no object, or the document's fault.
    std::string jsonFault_;
    bool notAnObject_ = false;
    std::string documentFault_;
};

// The member's name, and the same in double quotes.
std::string_view plainName(DocumentReader::Member m);
std::string memberName(DocumentReader::Member m);
// The order in which an object's members are checked: a fault of a lower rank is reported first.
int rankOf(DocumentReader::Kind kind, DocumentReader::Member m);
// A value as a message shows it: a text quoted, a container only by its kind, so that no
// message grows with the file.
std::string shown(const DocumentReader::Scalar& v);
double numberOf(const DocumentReader::Scalar& v);

// The index of the text among names, or -1 when it is none of them or not a text.
template <typename Names>
int nameIndex(const DocumentReader::Scalar& v, const Names& names) {
    if (v.kind != DocumentReader::Value::String) return -1;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (*v.text == names[i]) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace host::documentformat
