// What the player prints: one line for each thing the plug-in showed or wrote, prefixed by its
// kind, and the capture of the plug-in's standard output that feeds it.
#pragma once

#include <functional>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <string_view>

namespace host {
struct UiLogEntry;
}

namespace player {

class Output {
public:
    explicit Output(std::ostream& out) : out_(out) {}

    // "kind: text"; a line break inside the text is written as \n so every item stays one line, and
    // every other control character and byte that is not UTF-8 is escaped (host::printable).
    void line(std::string_view kind, std::string_view text);
    // A line with its kind alone ("beep").
    void word(std::string_view kind);
    // An entry of the host's UI log, with a dialog's widgets as lines of their own. Failures are
    // not printed: they are the session's errors.
    void uiEntry(const host::UiLogEntry& entry);

    // Runs before every line is written, so a captured line left open goes out first.
    std::function<void()> beforeEachLine;

private:
    std::ostream& out_;
};

// Takes the place of a stream's buffer and hands every complete line written to it to a function;
// restores the stream's own buffer when destroyed, handing over an unfinished last line first.
class LineCapture : public std::streambuf {
public:
    LineCapture(std::ostream& stream, std::function<void(const std::string&)> onLine);
    ~LineCapture() override;
    LineCapture(const LineCapture&) = delete;
    LineCapture& operator=(const LineCapture&) = delete;

    // Hands over what was written since the last line break, if anything.
    void flushPartial();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    std::ostream& stream_;
    std::streambuf* saved_;
    std::function<void(const std::string&)> onLine_;
    std::string pending_;
    bool handing_ = false;  // a line is being handed over: what it writes goes to the saved buffer
};

}  // namespace player
