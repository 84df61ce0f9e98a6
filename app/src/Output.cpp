/*
 * Prints one line for each thing the plug-in shows or writes. Output formats each line as "kind:
 * text" through host::printable and flushes it at once, so the printed lines keep the order in
 * which things happened. LineCapture takes the place of a stream's buffer. It collects characters
 * until a line break and hands the finished line to its receiver, which for the player is
 * Output::line. Output::beforeEachLine runs first on every printed line, so a half-written
 * captured line is handed over ahead of the item that follows it.
 */
#include "Output.h"

#include <ostream>

#include "host/Quote.h"
#include "host/Ui.h"

namespace player {

void Output::line(std::string_view kind, std::string_view text) {
    if (beforeEachLine) beforeEachLine();
    out_ << host::printable(kind) << ": " << host::printable(text) << '\n';
    out_.flush();
}

void Output::word(std::string_view kind) {
    if (beforeEachLine) beforeEachLine();
    out_ << host::printable(kind) << '\n';
    out_.flush();
}

void Output::uiEntry(const host::UiLogEntry& e) {
    using host::UiLogEntry;
    switch (e.kind) {
        // A Failure entry is not printed here; the run reads failures from the host's log and
        // reports them as the session's errors.
        case UiLogEntry::Failure: return;
        case UiLogEntry::Beep: word("beep"); return;
        case UiLogEntry::DialogShown:
            line("dialog shown", e.text);
            for (const std::string& widget : e.details) line("dialog widget", widget);
            return;
        default: {
            // The host's own line is "kind: text".
            const std::string l = e.line();
            // The split is at the first ": ", so "alert: Saved: ok" prints with kind "alert" and
            // text "Saved: ok"; a line without ": " prints as its kind alone.
            const auto colon = l.find(": ");
            if (colon == std::string::npos) word(l);
            else line(std::string_view(l).substr(0, colon), std::string_view(l).substr(colon + 2));
        }
    }
}

LineCapture::LineCapture(std::ostream& stream, std::function<void(const std::string&)> onLine)
    : stream_(stream), saved_(stream.rdbuf()), onLine_(std::move(onLine)) {
    stream_.rdbuf(this);
}

LineCapture::~LineCapture() {
    flushPartial();
    stream_.rdbuf(saved_);
}

void LineCapture::flushPartial() {
    // While a line is being handed over, a flush would call the receiver inside itself, so it
    // waits until that handing ends.
    if (pending_.empty() || handing_) return;
    std::string text;
    text.swap(pending_);
    handing_ = true;
    onLine_(text);
    handing_ = false;
}

LineCapture::int_type LineCapture::overflow(int_type c) {
    // An end-of-file passed in is not a character; answering not_eof tells the stream the buffer
    // has not failed.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize LineCapture::xsputn(const char* s, std::streamsize n) {
    // Whatever the receiver itself writes to the stream goes straight through.
    if (handing_) return saved_ ? saved_->sputn(s, n) : n;
    for (std::streamsize i = 0; i < n; ++i) {
        if (s[i] != '\n') {
            pending_ += s[i];
            continue;
        }
        std::string text;
        text.swap(pending_);
        handing_ = true;
        onLine_(text);
        handing_ = false;
    }
    return n;
}

}  // namespace player
