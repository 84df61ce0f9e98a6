#include "player/Session.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "hdi/core/Types.h"
#include "host/Application.h"
#include "host/AtomicFile.h"
#include "host/Document.h"
#include "host/Quote.h"

namespace player {

namespace {

// Why a line cannot be read; thrown inside the reader only and turned into a SessionError.
struct BadLine {
    std::string what;
};

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// No line takes more words than a path of the most anchors a path holds, closed; one word more
// tells such a path is too long, and the words past it are not kept.
constexpr std::size_t kMostWords = host::Document::kMaxAnchors + 3;

// The words of a line (at most kMostWords of them), and for each where it starts, so the rest of
// a line can be taken as text.
struct Words {
    std::vector<std::string_view> words;
    std::vector<std::size_t> starts;
    std::string_view line;

    explicit Words(std::string_view l) : line(l) {
        std::size_t i = 0;
        while (i < l.size() && words.size() < kMostWords) {
            while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
            if (i >= l.size()) break;
            const std::size_t start = i;
            while (i < l.size() && l[i] != ' ' && l[i] != '\t') ++i;
            words.push_back(l.substr(start, i - start));
            starts.push_back(start);
        }
    }
    std::size_t size() const { return words.size(); }
    // Everything from the n-th word on, as written; empty past the last word.
    std::string rest(std::size_t n) const {
        return n < words.size() ? std::string(trim(line.substr(starts[n]))) : std::string();
    }
};

double number(std::string_view text) {
    double value = 0.0;
    // A number takes one sign: a plus, which from_chars does not read, or a minus.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const bool twoSigns = text.size() > digits.size() && !digits.empty() && digits.front() == '-';
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || twoSigns || ec != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(value))
        throw BadLine{"bad number " + host::quoted(text)};
    return value;
}

// The farthest a session's point lies from the origin along either axis, in points: about 220
// miles, far beyond any artboard. The drawing's differences, squares and sums of such
// coordinates stay far below the largest double, and a point still keeps its position to well
// under a millionth of a point; a larger one drew art that no save could write.
constexpr double kFarthestCoordinate = 1e9;
// The view's zoom, in view pixels per point: wider either way than the host's own views (3.13%
// to 64,000%). Lengths pass between view pixels and points times or divided by the zoom, so
// those of the bounded points and tolerances stay far below overflow.
constexpr double kLeastZoom = 0.001, kMostZoom = 1000.0;
// The snapping reach around the cursor, in view pixels: about a screen's width at most. At the
// least zoom that is 10^6 points, whose squares and sums in the hit tests stay far from overflow.
constexpr double kMostSnapPixels = 1000.0;
// The constrain angle names a direction, and a turn either way names them all; the drawing folds
// an angle back by one turn only, so one beyond 540 degrees either way would do nothing at all.
constexpr double kMostConstrainDegrees = 360.0;

hdi::core::ArtboardPoint point(std::string_view text) {
    // A blank beside the comma splits the point in two words, leaving a half without a number.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 == text.size())
        throw BadLine{"bad point " + host::quoted(text) + ": write it X,Y"};
    const hdi::core::ArtboardPoint p{number(text.substr(0, comma)), number(text.substr(comma + 1))};
    if (std::fabs(p.x) > kFarthestCoordinate || std::fabs(p.y) > kFarthestCoordinate)
        throw BadLine{"bad point " + host::quoted(text) + ": a coordinate lies beyond ±1,000,000,000 points"};
    return p;
}

// The number of the word, which must lie from least to most: else "bad WHAT "WORD": RANGE".
double numberWithin(std::string_view word, double least, double most, const char* what, const char* range) {
    const double value = number(word);
    if (value < least || value > most)
        throw BadLine{"bad " + std::string(what) + " " + host::quoted(word) + ": " + range};
    return value;
}

// A text the host or the plug-in keeps, or looks for among its own (a name, a field's text, a
// button's title): documents and preference files carry only UTF-8, so text of other bytes could
// never be saved, nor match anything shown.
std::string utf8Text(std::string text) {
    if (!host::isUtf8(text)) throw BadLine{"the text is not UTF-8: " + host::quoted(text)};
    return text;
}

// The word must be one of the choices.
std::string oneOf(std::string_view word, std::initializer_list<const char*> choices, const char* what) {
    std::string list;
    for (const char* c : choices) {
        if (word == c) return std::string(word);
        list += list.empty() ? "" : "|";
        list += c;
    }
    throw BadLine{"bad " + std::string(what) + " " + host::quoted(word) + ": expected " + list};
}

void wordCount(const Words& w, std::size_t least, std::size_t most, const char* usage) {
    if (w.size() < least || w.size() > most) throw BadLine{std::string("expected: ") + usage};
}

std::uint32_t modifierKeys(const Words& w, std::size_t from) {
    std::uint32_t keys = 0;
    for (std::size_t i = from; i < w.size(); ++i) {
        const std::string k = oneOf(w.words[i], {"shift", "option", "command", "control"}, "modifier key");
        keys |= k == "shift"     ? hdi::core::ShiftModifierKey
                : k == "option"  ? hdi::core::OptionModifierKey
                : k == "command" ? hdi::core::CommandModifierKey
                                 : hdi::core::ControlModifierKey;
    }
    return keys;
}

const char* const kFields[] = {"turnout", "scale", "gauge", "radius", "curvature"};

std::string field(std::string_view word) {
    return oneOf(word, {kFields[0], kFields[1], kFields[2], kFields[3], kFields[4]}, "field");
}

// "YYYY-MM-DD HH:MM:SS".
std::string clockText(std::chrono::sys_seconds at) {
    using namespace std::chrono;
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

// "YYYY-MM-DD [HH:MM[:SS]]", UTC, within what the host's clock can hold.
std::int64_t clockSeconds(std::string_view text) {
    using namespace std::chrono;
    int y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Where the date, the minutes and the seconds end: whatever the form, nothing may follow it.
    int dateEnd = -1, minutesEnd = -1, secondsEnd = -1;
    const std::string t(text);
    const int n = std::sscanf(t.c_str(), "%4d-%2u-%2u%n %2u:%2u%n:%2u%n", &y, &mo, &d, &dateEnd, &h, &mi, &minutesEnd,
                              &s, &secondsEnd);
    const int end = n == 3 ? dateEnd : n == 5 ? minutesEnd : n == 6 ? secondsEnd : -1;
    const year_month_day date{year{y}, month{mo}, day{d}};
    if (end < 0 || static_cast<std::size_t>(end) != t.size() || !date.ok() || h > 23 || mi > 59 || s > 59)
        throw BadLine{"bad date " + host::quoted(text) + ": write it YYYY-MM-DD [HH:MM[:SS]]"};
    const sys_seconds at = sys_days{date} + hours(h) + minutes(mi) + seconds(s);
    const sys_seconds earliest = host::Application::earliestClock(), latest = host::Application::latestClock();
    if (at < earliest || at > latest)
        throw BadLine{"bad date " + host::quoted(text) + ": the host's clock holds " + clockText(earliest) + " to " +
                      clockText(latest) + " UTC"};
    return at.time_since_epoch().count();
}

std::vector<DialogStep> dialogSteps(std::string_view text) {
    std::vector<DialogStep> steps;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        const std::string_view part = trim(text.substr(start, end == std::string_view::npos ? end : end - start));
        const Words w(part);
        if (w.size() == 0) throw BadLine{"an empty step in the dialog's response"};
        const std::string kind =
            oneOf(w.words[0], {"click", "type", "replace", "end", "return", "command-period"}, "dialog step");
        DialogStep step;
        step.text = utf8Text(w.rest(1));
        if (kind == "click" || kind == "type" || kind == "replace") {
            if (kind == "click" && step.text.empty()) throw BadLine{"click what? expected: click TEXT"};
            step.kind = kind == "click" ? DialogStep::Click : kind == "type" ? DialogStep::Type : DialogStep::Replace;
        } else {
            if (w.size() != 1) throw BadLine{"\"" + kind + "\" takes nothing after it"};
            step.kind = kind == "end"      ? DialogStep::EndEditing
                        : kind == "return" ? DialogStep::Return
                                           : DialogStep::CommandPeriod;
        }
        steps.push_back(std::move(step));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return steps;
}

const std::map<std::string, Verb, std::less<>>& verbs() {
    static const std::map<std::string, Verb, std::less<>> table = {
        {"new", Verb::New},
        {"open", Verb::Open},
        {"save", Verb::Save},
        {"export", Verb::Export},
        {"close", Verb::Close},
        {"layer", Verb::Layer},
        {"path", Verb::Path},
        {"tool", Verb::Tool},
        {"move", Verb::Move},
        {"down", Verb::Down},
        {"drag", Verb::Drag},
        {"up", Verb::Up},
        {"key", Verb::Key},
        {"diameter", Verb::Diameter},
        {"field", Verb::Field},
        {"choose", Verb::Choose},
        {"flyout", Verb::Flyout},
        {"button", Verb::Button},
        {"label", Verb::Label},
        {"panel", Verb::Panel},
        {"menu", Verb::Menu},
        {"respond", Verb::Respond},
        {"constrain", Verb::Constrain},
        {"snap", Verb::Snap},
        {"zoom", Verb::Zoom},
        {"clock", Verb::Clock},
        {"user", Verb::User},
        {"organisation", Verb::Organisation},
        {"organization", Verb::Organisation},
        {"host-version", Verb::HostVersion},
        {"server", Verb::Server},
        {"show", Verb::Show},
    };
    return table;
}

Action readLine(const Words& w) {
    const auto found = verbs().find(w.words[0]);
    if (found == verbs().end()) throw BadLine{"unknown verb " + host::quoted(w.words[0])};
    Action a;
    a.verb = found->second;
    switch (a.verb) {
        case Verb::New: a.text = utf8Text(w.rest(1)); break;
        case Verb::Open:
        case Verb::Save:
        case Verb::Export:
            a.text = w.rest(1);
            if (a.text.empty()) throw BadLine{"which file? expected: " + std::string(w.words[0]) + " FILE"};
            // The system takes a file's name as a C string, which would end at the NUL: the line
            // would reach a file other than the one it names.
            if (a.text.find('\0') != std::string::npos) throw BadLine{"a file name cannot hold a NUL byte"};
            break;
        case Verb::Close: wordCount(w, 1, 1, "close"); break;
        case Verb::Layer:
            wordCount(w, 2, 2, "layer lock|unlock|hide|show");
            a.word = oneOf(w.words[1], {"lock", "unlock", "hide", "show"}, "layer action");
            break;
        case Verb::Path: {
            std::size_t last = w.size();
            if (last > 1 && w.words[last - 1] == "closed") {
                a.flag = true;
                --last;
            }
            static_assert(host::Document::kMaxAnchors == 32767);
            if (last - 1 > host::Document::kMaxAnchors) throw BadLine{"a path holds at most 32,767 anchors"};
            a.points.reserve(last - 1);
            for (std::size_t i = 1; i < last; ++i) a.points.push_back(point(w.words[i]));
            if (a.points.empty()) throw BadLine{"a path needs at least one point: path X,Y X,Y ... [closed]"};
            break;
        }
        case Verb::Tool:
            wordCount(w, 2, 2, "tool turnout|crossover|curve|line|stub");
            a.word = oneOf(w.words[1], {"turnout", "crossover", "curve", "line", "stub"}, "tool");
            break;
        case Verb::Move:
            wordCount(w, 2, 2, "move X,Y");
            a.points.push_back(point(w.words[1]));
            break;
        case Verb::Down:
        case Verb::Drag:
        case Verb::Up:
            wordCount(w, 2, 6, "down|drag|up X,Y [shift] [option] [command] [control]");
            a.points.push_back(point(w.words[1]));
            a.keys = modifierKeys(w, 2);
            break;
        case Verb::Key:
            wordCount(w, 2, 2, "key 4|5|6|8|left|right|up|down");
            a.word = oneOf(w.words[1], {"4", "5", "6", "8", "left", "right", "up", "down"}, "key");
            break;
        case Verb::Diameter:
            wordCount(w, 2, 2, "diameter +|-");
            a.word = oneOf(w.words[1], {"+", "-"}, "diameter command");
            break;
        case Verb::Field:
        case Verb::Choose:
            if (w.size() < 2) throw BadLine{"expected: " + std::string(w.words[0]) + " FIELD TEXT"};
            a.word = field(w.words[1]);
            a.text = utf8Text(w.rest(2));
            if (a.verb == Verb::Choose && a.text.empty())
                throw BadLine{"choose which entry? expected: choose FIELD TEXT"};
            break;
        case Verb::Flyout: {
            wordCount(w, 2, 2, "flyout 1|2|3|4|5");
            a.word = oneOf(w.words[1], {"1", "2", "3", "4", "5"}, "flyout item");
            break;
        }
        case Verb::Button:
            a.text = utf8Text(w.rest(1));
            if (a.text.empty()) throw BadLine{"which button? expected: button TITLE"};
            break;
        case Verb::Label:
            wordCount(w, 2, 2, "label turnout|scale|gauge|radius|curvature");
            a.word = field(w.words[1]);
            break;
        case Verb::Panel:
            wordCount(w, 2, 2, "panel show|hide");
            a.word = oneOf(w.words[1], {"show", "hide"}, "panel action");
            break;
        case Verb::Menu: {
            const std::string rest = utf8Text(w.rest(1));
            const auto sep = rest.find(" > ");
            if (sep == std::string::npos) throw BadLine{"expected: menu GROUP > ITEM"};
            a.title = std::string(trim(std::string_view(rest).substr(0, sep)));
            a.text = std::string(trim(std::string_view(rest).substr(sep + 3)));
            if (a.title.empty() || a.text.empty()) throw BadLine{"expected: menu GROUP > ITEM"};
            break;
        }
        case Verb::Respond: {
            const std::string rest = w.rest(1);
            const auto colon = rest.find(':');
            if (colon == std::string::npos) throw BadLine{"expected: respond TITLE: STEP; STEP ..."};
            a.title = utf8Text(std::string(trim(std::string_view(rest).substr(0, colon))));
            if (a.title.empty()) throw BadLine{"respond to which dialog? expected: respond TITLE: STEP; STEP ..."};
            a.steps = dialogSteps(std::string_view(rest).substr(colon + 1));
            break;
        }
        case Verb::Constrain:
            wordCount(w, 2, 2, "constrain DEGREES");
            a.number = numberWithin(w.words[1], -kMostConstrainDegrees, kMostConstrainDegrees, "constrain angle",
                                    "from -360 to 360 degrees");
            break;
        case Verb::Snap:
            wordCount(w, 2, 3, "snap on [PIXELS] | snap off");
            a.word = oneOf(w.words[1], {"on", "off"}, "snapping");
            if (w.size() == 3) {
                if (a.word == "off") throw BadLine{"expected: snap on [PIXELS] | snap off"};
                a.number = number(w.words[2]);
                if (a.number <= 0.0 || a.number > kMostSnapPixels)
                    throw BadLine{"bad snapping tolerance " + host::quoted(w.words[2]) +
                                  ": above 0 and at most 1,000 pixels"};
            }
            break;
        case Verb::Zoom:
            wordCount(w, 2, 3, "zoom FACTOR [X,Y]");
            a.number = numberWithin(w.words[1], kLeastZoom, kMostZoom, "zoom", "from 0.001 to 1,000 pixels per point");
            if (w.size() == 3) a.points.push_back(point(w.words[2]));
            break;
        case Verb::Clock:
            a.text = w.rest(1);
            a.seconds = clockSeconds(a.text);
            break;
        case Verb::User:
        case Verb::Organisation: a.text = utf8Text(w.rest(1)); break;
        case Verb::HostVersion:
            wordCount(w, 2, 2, "host-version NUMBER");
            a.number = number(w.words[1]);
            if (a.number != std::floor(a.number) || a.number < 1 || a.number > 999)
                throw BadLine{"bad host version " + host::quoted(w.words[1]) + ": a whole number from 1 to 999"};
            break;
        case Verb::Server: {
            if (w.size() < 2) throw BadLine{"expected: server answer TEXT | server status CODE TEXT | server offline"};
            a.word = oneOf(w.words[1], {"answer", "status", "offline"}, "server setting");
            if (a.word == "offline") {
                wordCount(w, 2, 2, "server offline");
            } else if (a.word == "answer") {
                a.number = 200;
                a.text = w.rest(2);
            } else {
                if (w.size() < 3) throw BadLine{"expected: server status CODE TEXT"};
                a.number = number(w.words[2]);
                if (a.number != std::floor(a.number) || a.number < 100 || a.number > 599)
                    throw BadLine{"bad status " + host::quoted(w.words[2]) + ": a whole number from 100 to 599"};
                a.text = w.rest(3);
            }
            break;
        }
        case Verb::Show:
            wordCount(w, 2, 2, "show panel|annotation|cursor|art");
            a.word = oneOf(w.words[1], {"panel", "annotation", "cursor", "art"}, "thing to show");
            break;
    }
    return a;
}

}  // namespace

std::string sessionErrorText(std::string_view file, int line, std::string_view what) {
    std::string text = host::escaped(file);
    if (line > 0) text += ":" + std::to_string(line);
    text += ": ";
    text += what;
    return text;
}

std::string SessionError::text() const { return sessionErrorText(file ? *file : std::string(), line, what); }

bool setsUpHost(Verb verb) {
    switch (verb) {
        case Verb::Respond:
        case Verb::Constrain:
        case Verb::Snap:
        case Verb::Clock:
        case Verb::User:
        case Verb::Organisation:
        case Verb::HostVersion:
        case Verb::Server: return true;
        default: return false;
    }
}

Session parseSession(std::string_view text, const std::string& file, std::vector<SessionError>& errors) {
    Session session;
    session.file = file;
    // Some editors mark a UTF-8 text with a byte order mark; it belongs to no line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    // The errors of this file share one copy of its name.
    std::shared_ptr<const std::string> name;
    std::size_t reported = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // A line ends at a line feed, a carriage return and line feed, or a carriage return alone.
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string_view raw = text.substr(start, end == std::string_view::npos ? end : end - start);
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() != '#') {
            try {
                Action a = readLine(Words(line));
                a.line = lineNumber;
                session.actions.push_back(std::move(a));
            } catch (const BadLine& bad) {
                if (!name) name = std::make_shared<const std::string>(file);
                // A file of nothing but bad lines is no session: a screenful of its errors says so,
                // and the rest is not read.
                if (reported == kMaxSessionErrors) {
                    errors.push_back({name, lineNumber, "too many errors"});
                    break;
                }
                errors.push_back({name, lineNumber, bad.what});
                ++reported;
            }
        }
        if (end == std::string_view::npos) break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return session;
}

std::optional<Session> readSession(const std::filesystem::path& path, std::vector<SessionError>& errors) {
    const auto fileError = [&](const char* what) {
        errors.push_back({std::make_shared<const std::string>(path.string()), 0, what});
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        fileError(std::filesystem::exists(path, ec) ? "not a session file" : "no such file");
        return std::nullopt;
    }
    // A session is a user's typed actions: anything larger is no session, and is not read.
    constexpr std::uintmax_t kLargestSession = std::uintmax_t{16} << 20;
    if (std::filesystem::file_size(path, ec) > kLargestSession && !ec) {
        fileError("too large for a session file (over 16 MiB)");
        return std::nullopt;
    }
    const std::optional<std::string> text = host::readWholeFile(path, kLargestSession);
    if (!text) {
        fileError("cannot read the session file");
        return std::nullopt;
    }
    return parseSession(*text, path.string(), errors);
}

}  // namespace player
