// The player's session reader on any bytes: no crash, every action and error on a line of the
// text, every bad line reported once up to the reader's limit (then "too many errors", and
// nothing read after it), and the same reading with Windows line ends. What it takes lies within
// what a document carries (points within the coordinates' bound, kept texts UTF-8), a file's
// name holds no NUL, and no error carries a byte a terminal would act on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/Quote.h"
#include "player/Session.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool namesFile(player::Verb verb) {
    using player::Verb;
    return verb == Verb::Open || verb == Verb::Save || verb == Verb::Export;
}

// File names may be any bytes but NUL, and the update server's answer is played as it is written.
bool keepsText(player::Verb verb) { return !namesFile(verb) && verb != player::Verb::Server; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<player::SessionError> errors;
    const player::Session s = player::parseSession(text, "f.session", errors);
    // A line ends at LF, CR LF or CR alone.
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;

    int previous = 0;
    for (const player::Action& a : s.actions) {
        require(a.line > previous && a.line <= lines);
        previous = a.line;
        if (a.verb == player::Verb::Down || a.verb == player::Verb::Drag || a.verb == player::Verb::Up ||
            a.verb == player::Verb::Move)
            require(a.points.size() == 1);
        if (a.verb == player::Verb::Respond) require(!a.steps.empty() && !a.title.empty());
        for (const auto& p : a.points) require(std::fabs(p.x) <= 1e9 && std::fabs(p.y) <= 1e9);
        if (a.verb == player::Verb::Zoom) require(a.number >= 0.001 && a.number <= 1000);
        if (keepsText(a.verb)) require(host::isUtf8(a.text) && host::isUtf8(a.title));
        if (namesFile(a.verb)) require(!a.text.empty() && a.text.find('\0') == std::string::npos);
        for (const player::DialogStep& step : a.steps) require(host::isUtf8(step.text));
    }
    previous = 0;
    for (const player::SessionError& e : errors) {
        require(e.line > previous && e.line <= lines && !e.what.empty());
        require(host::printable(e.text()) == e.text());
        previous = e.line;
        for (const player::Action& a : s.actions) require(a.line != e.line);
    }
    require(errors.size() <= player::kMaxSessionErrors + 1);
    const bool stopped = !errors.empty() && errors.back().what == "too many errors";
    require(stopped == (errors.size() == player::kMaxSessionErrors + 1));
    if (stopped)
        for (const player::Action& a : s.actions) require(a.line < errors.back().line);

    // Windows line ends read the same.
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::vector<player::SessionError> crlfErrors;
    const player::Session same = player::parseSession(crlf, "f.session", crlfErrors);
    require(same.actions.size() == s.actions.size() && crlfErrors.size() == errors.size());
    return 0;
}
