// The document file's reader, continued: art, a path's anchors and style.
#include <utility>

#include "DocumentReader.h"

namespace host::documentformat {

using Kind = DocumentReader::Kind;
using Member = DocumentReader::Member;
using Value = DocumentReader::Value;
using Scalar = DocumentReader::Scalar;

namespace {

// The names a message gives the three channels of "rgb", in the order the array holds them;
// closeRgb picks one by the index rgbValue keeps in the frame's depth.
constexpr const char* kChannelNames[] = {"red", "green", "blue"};

}  // namespace

// --- Art

void DocumentReader::artValue(Frame& f, Scalar& v) {
    // The count goes up before anything else, even once the array is stopped, so closeArt can name
    // the array's full length when it passes the limit; elements past the limit or after one at
    // fault are only counted.
    if (++f.count > kMaxDocumentArt || f.stopped) return;
    if (v.kind != Value::Object) return element(f, at("is not an object"));
    // Taken before push: f refers into frames_, a vector that push grows, so f may not be valid
    // after it.
    ArtObject* parent = f.group;
    const std::size_t depth = f.depth;
    push(Kind::Node);
    NodeState& n = nodes_.emplace_back();
    n.parent = parent;
    n.depth = depth;
    // artCount_ counts pieces across the whole document, where f.count counts only this array; the
    // fault goes on the new piece's own frame and is reported when that piece ends.
    if (++artCount_ > kMaxDocumentArt)
        record(frames_.back(), Member::None,
               at("the document holds more than " + std::to_string(kMaxDocumentArt) + " pieces of art"));
}

void DocumentReader::closeArt() {
    Frame& f = frames_.back();
    std::string message;
    if (f.count > kMaxDocumentArt)
        message = atParent("\"art\" holds " + std::to_string(f.count) + " pieces of art, more than " +
                           std::to_string(kMaxDocumentArt));
    else if (f.stopped) message = std::move(f.fault.message);
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

void DocumentReader::nodeValue(Frame& f, Scalar& v) {
    NodeState& n = node();
    // While the type is still unknown, a piece is read both as a group and as a path, so members
    // met before "type" are not lost; once the type is known, only its own reading goes on.
    const bool group = n.type == ArtType::Group || n.type == ArtType::Unknown;
    const bool path = n.type == ArtType::Path || n.type == ArtType::Unknown;
    switch (f.member) {
        case Member::Type:
            if (v.kind != Value::String) {
                n.type = ArtType::NotText;
                // A type that is not a text is at fault at once, while one of an unknown name
                // keeps its message aside and offers it with rank 9 when the piece ends.
                record(f, f.member, at("\"type\" is not a text"));
            } else if (*v.text == "group") {
                n.type = ArtType::Group;
            } else if (*v.text == "path") {
                n.type = ArtType::Path;
            } else {
                n.type = ArtType::Unnamed;
                n.unnamedFault = at("\"type\" " + host::quoted(*v.text) + " is neither \"group\" nor \"path\"");
            }
            break;
        case Member::Locked:
        case Member::Hidden:
            if (v.kind != Value::Boolean) record(f, f.member, at(memberName(f.member) + " is not true or false"));
            else (f.member == Member::Locked ? n.locked : n.hidden) = v.flag;
            break;
        case Member::Art:
            // A piece already at fault by its type, lock or visibility makes no group to fill.
            if (!group || !f.fault.empty()) break;
            if (v.kind != Value::Array) {
                record(f, f.member, at("\"art\" is not an array"));
            } else if (n.depth + 1 > kMaxDocumentNesting) {
                n.groupFault.offer(
                    4, at("groups are nested deeper than " + std::to_string(kMaxDocumentNesting) + " levels"));
            } else if ((n.group = doc_->createAtBottomWhileReading(hdi::core::GroupArtType, n.parent)) == nullptr) {
                record(f, f.member, at("the host refused the art"));
            } else {
                // Kept so that closeNode can give back the art count of everything read into this
                // group if the type later says it is not one.
                n.artCountBefore = artCount_;
                pushArt(n.group, n.depth + 1);
            }
            break;
        case Member::Anchors:
            if (!path) break;
            if (v.kind != Value::Array) record(f, f.member, at("\"anchors\" is not an array"));
            else anchorBuffer_.clear(), push(Kind::Anchors);
            break;
        case Member::Closed:
            if (v.kind != Value::Boolean) record(f, f.member, at("\"closed\" is not true or false"));
            else n.closed = v.flag;
            break;
        case Member::Resolution:
            if (!v.isNumber()) record(f, f.member, at("\"resolution\" is not a number"));
            else n.style.resolution = numberOf(v);
            break;
        case Member::Stroke:
        case Member::Fill: {
            if (!path) break;
            const bool stroke = f.member == Member::Stroke;
            (stroke ? n.style.strokeVisible : n.style.fillVisible) = v.kind != Value::Null;
            if (stroke) n.style.stroke = hdi::core::StrokeStyle();
            else n.style.fill = hdi::core::FillStyle(), n.style.evenOdd = false;
            if (v.kind == Value::Object) push(stroke ? Kind::Stroke : Kind::Fill);
            else if (v.kind != Value::Null) record(f, f.member, at("is neither null nor an object"));
            break;
        }
        default: break;
    }
}

void DocumentReader::closeNode() {
    Frame& f = frames_.back();
    NodeState& n = node();
    f.member = Member::None;
    // Type, lock and visibility are required of every piece, whatever its type.
    for (Member m : {Member::Type, Member::Locked, Member::Hidden}) require(m);
    // A path's members are missed only by a path: any other piece would throw the faults away.
    if (n.type == ArtType::Path)
        for (Member m : {Member::Anchors, Member::Closed, Member::Stroke, Member::Fill}) require(m);
    // The verdict starts from the faults every piece shares; the faults of its type are offered
    // next, and a lower rank wins.
    Fault verdict = std::move(f.fault);
    switch (n.type) {
        case ArtType::Group:
            // Checked again here because a group without "art" never met the check in nodeValue;
            // offering the same rank twice keeps the first message.
            if (n.depth + 1 > kMaxDocumentNesting)
                n.groupFault.offer(
                    4, at("groups are nested deeper than " + std::to_string(kMaxDocumentNesting) + " levels"));
            require(Member::Art);
            verdict.offer(std::move(n.groupFault));
            break;
        case ArtType::Path: verdict.offer(std::move(n.pathFault)); break;
        case ArtType::Unnamed: verdict.offer(9, std::move(n.unnamedFault)); break;
        default: break;
    }
    // A group made before the type said otherwise goes, with everything read into it.
    if (n.group && n.type != ArtType::Group) {
        doc_->dispose(n.group);
        // The pieces read into the dropped group no longer count against the document's limit.
        artCount_ = n.artCountBefore;
        n.group = nullptr;
    }
    if (verdict.empty()) {
        ArtObject* art = n.group;
        if (n.type == ArtType::Path) {
            // A path is made only now, once all its members are read and found sound, so a path at
            // fault never reaches the document.
            art = doc_->createAtBottomWhileReading(hdi::core::PathArtType, n.parent);
            if (art) {
                doc_->setAnchors(art, std::move(n.anchors));
                if (n.closed) doc_->setClosed(art, true);
                doc_->setStyle(art, n.style);
            }
        }
        // Rank 0, so the host's refusal comes before any other fault of the piece.
        if (!art) verdict.offer(0, at("the host refused the art"));
        else if (n.locked) doc_->setLocked(art, true);
        if (art && n.hidden) doc_->setHidden(art, true);
    }
    // nodes_ and frames_ are popped together, keeping node() on the piece whose frame is on top.
    nodes_.pop_back();
    frames_.pop_back();
    if (!verdict.empty()) fault(std::move(verdict.message));
}

// --- Anchors

void DocumentReader::anchorsValue(Frame& f, Scalar& v) {
    // The count goes on past the limit and after a fault, so closeAnchors can report the true
    // length.
    if (++f.count > Document::kMaxAnchors || f.stopped) return;
    if (v.kind != Value::Object) return element(f, at("is not an object"));
    // Only one anchor is open at a time, so anchor_ is reset for each one.
    anchor_ = hdi::core::ArtboardSegPoint();
    push(Kind::Anchor);
}

void DocumentReader::closeAnchors() {
    Frame& f = frames_.back();
    std::string message;
    if (f.count > Document::kMaxAnchors)
        message = atParent("\"anchors\" holds " + std::to_string(f.count) + " anchors, more than " +
                           std::to_string(Document::kMaxAnchors));
    else if (f.stopped) message = std::move(f.fault.message);
    else node().anchors.assign(anchorBuffer_.begin(), anchorBuffer_.end());
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

void DocumentReader::anchorValue(Frame& f, Scalar& v) {
    switch (f.member) {
        case Member::P:
        case Member::In:
        case Member::Out:
            // The point frame learns which of the three it fills from this frame's member when it
            // ends.
            if (v.kind == Value::Array) push(Kind::Point);
            else record(f, f.member, at(memberName(f.member) + " is not an array of two numbers"));
            break;
        case Member::Corner:
            if (v.kind == Value::Boolean) anchor_.corner = v.flag;
            else record(f, f.member, at("\"corner\" is not true or false"));
            break;
        default: break;
    }
}

void DocumentReader::closeAnchor() {
    Frame& f = frames_.back();
    f.member = Member::None;
    // Corner is optional and keeps its default; the three points must all be there.
    for (Member m : {Member::P, Member::In, Member::Out}) require(m);
    std::string message = std::move(f.fault.message);
    if (message.empty()) anchorBuffer_.push_back(anchor_);
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

// A point's faults wait for its end: one of the wrong length is named as such whatever it holds.
void DocumentReader::pointValue(Frame& f, Scalar& v) {
    // Every element is counted, but only the first two are kept. For example, ["x",1,2] has a
    // count of 3 and is named as the wrong length, while [1,"x"] is named as not a number.
    const std::size_t i = f.count++;
    if (i >= 2) return;
    if (v.isNumber()) point_[i] = numberOf(v);
    else f.stopped = true;
}

void DocumentReader::closePoint() {
    const Frame& f = frames_.back();
    // The frame below the point is the anchor's, and its member says which point this is.
    const Member m = frames_[frames_.size() - 2].member;
    std::string message;
    if (f.count != 2) message = atParent(memberName(m) + " is not an array of two numbers");
    else if (f.stopped) message = atParent(std::string(plainName(m)) + " is not a number");
    else (m == Member::P ? anchor_.p : m == Member::In ? anchor_.in : anchor_.out) = {point_[0], point_[1]};
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

// --- Stroke and fill

void DocumentReader::strokeValue(Frame& f, Scalar& v) {
    hdi::core::StrokeStyle& s = node().style.stroke;
    const auto number = [&](double& into) {
        if (v.isNumber()) into = numberOf(v);
        else record(f, f.member, at(memberName(f.member) + " is not a number"));
    };
    switch (f.member) {
        case Member::Color:
            // A colour object starts from a fresh ColorState; null sets the stroke's colour back
            // to the default.
            if (v.kind == Value::Object) color_ = ColorState(), push(Kind::Color);
            else if (v.kind == Value::Null) s.color = hdi::core::ArtColor();
            else record(f, f.member, at("\"color\" is not a colour"));
            break;
        case Member::Width: number(s.width); break;
        case Member::Dash:
            // The dash lengths are cleared first, so only the lengths given in this array are
            // kept.
            if (v.kind == Value::Array) s.dash.values.clear(), push(Kind::Dash);
            else record(f, f.member, at("\"dash\" is not an array"));
            break;
        case Member::DashOffset: number(s.dash.offset); break;
        case Member::MiterLimit: number(s.miterLimit); break;
        case Member::Cap:
        case Member::Join: {
            // The index becomes the enum's value, so kCapNames and kJoinNames must stay in the
            // order of StrokeCap and StrokeJoin.
            const int index = f.member == Member::Cap ? nameIndex(v, kCapNames) : nameIndex(v, kJoinNames);
            if (index < 0)
                record(f, f.member, at(memberName(f.member) + " is " + shown(v) + ", none of the names it may be"));
            else if (f.member == Member::Cap) s.cap = static_cast<hdi::core::StrokeCap>(index);
            else s.join = static_cast<hdi::core::StrokeJoin>(index);
            break;
        }
        case Member::Overprint:
            if (v.kind == Value::Boolean) s.overprint = v.flag;
            else record(f, f.member, at("\"overprint\" is not true or false"));
            break;
        default: break;
    }
}

void DocumentReader::fillValue(Frame& f, Scalar& v) {
    hdi::core::PathStyle& style = node().style;
    switch (f.member) {
        case Member::Color:
            if (v.kind == Value::Object) color_ = ColorState(), push(Kind::Color);
            else if (v.kind == Value::Null) style.fill.color = hdi::core::ArtColor();
            else record(f, f.member, at("\"color\" is not a colour"));
            break;
        case Member::Overprint:
        case Member::EvenOdd:
            if (v.kind != Value::Boolean) record(f, f.member, at(memberName(f.member) + " is not true or false"));
            else (f.member == Member::Overprint ? style.fill.overprint : style.evenOdd) = v.flag;
            break;
        default: break;
    }
}

// Stroke and fill end here together: both need a colour, and only a stroke also needs a width and
// a dash.
void DocumentReader::closePaint() {
    Frame& f = frames_.back();
    f.member = Member::None;
    require(Member::Color);
    if (f.kind == Kind::Stroke) require(Member::Width), require(Member::Dash);
    std::string message = std::move(f.fault.message);
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

void DocumentReader::colorValue(Frame& f, Scalar& v) {
    switch (f.member) {
        case Member::Gray:
            // The member counts as given even when its value is at fault, so closeColor's check
            // for neither or both still sees it.
            color_.gray = true;
            if (v.isNumber()) color_.channels[0] = numberOf(v);
            else record(f, f.member, at("\"gray\" is not a number"));
            break;
        case Member::Rgb:
            color_.rgb = true;
            if (v.kind == Value::Array) push(Kind::Rgb);
            else record(f, f.member, at("\"rgb\" is not an array of three numbers"));
            break;
        default: break;
    }
}

void DocumentReader::closeColor() {
    Frame& f = frames_.back();
    f.member = Member::None;
    // True both when neither member is given and when both are.
    if (color_.gray == color_.rgb)
        record(f, Member::None, at("\"color\" holds neither or both of \"gray\" and \"rgb\""));
    std::string message = std::move(f.fault.message);
    frames_.pop_back();
    // After the pop, the top frame is the stroke or the fill that holds this colour, and it
    // decides which one gets the colour; a colour at fault changes neither.
    if (!message.empty()) return fault(std::move(message));
    const double* c = color_.channels;
    const hdi::core::ArtColor color =
        color_.gray ? hdi::core::ArtColor(c[0]) : hdi::core::ArtColor::rgb(c[0], c[1], c[2]);
    hdi::core::PathStyle& style = node().style;
    (frames_.back().kind == Kind::Stroke ? style.stroke.color : style.fill.color) = color;
}

// A channel that is not a number waits for the end: an array of the wrong length is named as such.
void DocumentReader::rgbValue(Frame& f, Scalar& v) {
    // Only the first channel that is not a number is kept, in the frame's depth. For example,
    // [1,"x",0] ends with a count of 3, stopped, and depth 1, so closeRgb reports "green".
    const std::size_t i = f.count++;
    if (i >= 3) return;
    if (v.isNumber()) color_.channels[i] = numberOf(v);
    else if (!f.stopped) f.stopped = true, f.depth = i;
}

void DocumentReader::closeRgb() {
    const Frame& f = frames_.back();
    std::string message;
    if (f.count != 3) message = atParent("\"rgb\" is not an array of three numbers");
    else if (f.stopped) message = atParent(std::string(kChannelNames[f.depth]) + " is not a number");
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

void DocumentReader::dashValue(Frame& f, Scalar& v) {
    // Lengths past the limit are only counted, so closeDash can name the true count; lengths
    // before the limit go straight into the stroke's dash.
    if (++f.count > kMaxDashValues) return;
    if (v.isNumber()) node().style.stroke.dash.values.push_back(numberOf(v));
    else f.stopped = true;
}

void DocumentReader::closeDash() {
    const Frame& f = frames_.back();
    std::string message;
    if (f.count > kMaxDashValues)
        message = atParent("\"dash\" holds " + std::to_string(f.count) + " dash lengths, more than " +
                           std::to_string(kMaxDashValues));
    else if (f.stopped) message = atParent("a dash length is not a number");
    frames_.pop_back();
    if (!message.empty()) fault(std::move(message));
}

}  // namespace host::documentformat
