// A session: what a user does in one run of the host, written as a text file with one action a
// line. The reader turns the text into actions and reports the lines it cannot read as
// "FILE:LINE: what is wrong", the first kMaxSessionErrors of a file; nothing of a session runs
// unless all of it reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hdi/core/ArtboardPoint.h"

namespace player {

enum class Verb {
    // Documents and their art.
    New,     // text: the name, empty for the next "Untitled-N"
    Open,    // text: the file
    Save,    // text: the file
    Export,  // text: the file
    Close,
    Layer,  // word: lock, unlock, hide, show
    Path,   // points; flag: closed
    // The tools and the mouse.
    Tool,      // word: turnout, crossover, curve, line, stub
    Move,      // points[0]
    Down,      // points[0], keys
    Drag,      // points[0], keys
    Up,        // points[0], keys
    Key,       // word: 4, 5, 6, 8, left, right, up, down
    Diameter,  // word: + or -
    // The panel, menus and dialogs.
    Field,    // word: the field; text: what is typed
    Choose,   // word: the field; text: the entry
    Flyout,   // number: the item, 1 to 5
    Button,   // text: the button's title
    Label,    // word: the field whose label is clicked
    Panel,    // word: show or hide
    Menu,     // title: the group; text: the item
    Respond,  // title: the dialog; steps
    // The host and the machine.
    Constrain,     // number: degrees
    Snap,          // word: on or off; number: the tolerance in view pixels (0: unchanged)
    Zoom,          // number: the factor; points: the view's top-left, when given
    Clock,         // text: the date and time as written
    User,          // text: the registered user's name
    Organisation,  // text: the registered user's organisation
    HostVersion,   // number: the host's major version
    Server,        // word: answer, status or offline; number: the status; text: the answer's body
    // What the user looks at.
    Show,  // word: panel, annotation, cursor, art
};

// One step of what the user does in a dialog the next time it shows.
struct DialogStep {
    enum Kind { Click, Type, Replace, EndEditing, Return, CommandPeriod };
    Kind kind = Click;
    std::string text;  // the widget clicked, or the keys typed
};

struct Action {
    Verb verb = Verb::New;
    int line = 0;
    std::string word;
    std::string title;
    std::string text;
    std::vector<hdi::core::ArtboardPoint> points;
    std::uint32_t keys = 0;  // hdi::core::ModifierKey bits
    double number = 0.0;
    bool flag = false;
    std::vector<DialogStep> steps;
    // Clock: the host's time as seconds since 1970-01-01 UTC.
    std::int64_t seconds = 0;
};

struct Session {
    std::string file;  // as named on the command line, for messages
    std::vector<Action> actions;
};

// The most bad lines of one session file reported: the next one is reported as "too many
// errors", and the reader stops there.
inline constexpr std::size_t kMaxSessionErrors = 100;

struct SessionError {
    // The session file as named on the command line, one copy shared by the errors of a file.
    std::shared_ptr<const std::string> file;
    int line = 0;  // 0: the file as a whole
    std::string what;
    // "FILE:LINE: what", or "FILE: what" for the whole file.
    std::string text() const;
};

// "FILE:LINE: what", or "FILE: what" for line 0: an error of a session as the player prints it.
std::string sessionErrorText(std::string_view file, int line, std::string_view what);

// Whether the verb sets up the host or the machine: such lines at the top of a session take effect
// before the plug-in starts up.
bool setsUpHost(Verb verb);

// Reads a session's text; every line that cannot be read adds an error, up to kMaxSessionErrors
// of them and "too many errors" after them at the line where reading stopped.
Session parseSession(std::string_view text, const std::string& file, std::vector<SessionError>& errors);
// Reads the session file; a file that cannot be read adds an error and gives nothing.
std::optional<Session> readSession(const std::filesystem::path& path, std::vector<SessionError>& errors);

// The session language, as --help shows it.
const char* sessionHelp();

}  // namespace player
