// The command line of railwright-play.
#include <ostream>

#include "host/Document.h"
#include "host/DocumentFile.h"
#include "host/Quote.h"
#include "player/Player.h"

namespace player {

namespace {

constexpr const char* kProgram = "railwright-play";

// The text --help prints, followed by sessionHelp's account of the session language.
const char* usage() {
    return "usage: railwright-play SESSION... [-o DIR] [--prefs-root DIR] [--open DOC.json]\n"
           "\n"
           "Loads the Railwright Tools plug-in into the headless host, starts it up, replays each\n"
           "session as a user's actions in one run of the host, shuts it down, and writes the plan of\n"
           "the current document as DIR/SESSION.svg and DIR/SESSION.json. What the plug-in shows and\n"
           "writes is printed on standard output, one line each, prefixed by its kind.\n"
           "\n"
           "  -o DIR             where the plans go; relative paths in a session are relative to it\n"
           "                     (default: the current folder)\n"
           "  --prefs-root DIR   the user's preferences folder (default: $XDG_CONFIG_HOME, else ~/.config)\n"
           "  --open DOC.json    a document file opened and made current before each session's first line\n"
           "  --help             this text\n"
           "\n"
           "Exit status: 0 when every session ran; 1 when a session line was bad or could not be done\n"
           "(\"FILE:LINE: what is wrong\" on standard error); 2 for bad usage.\n";
}

// The argument goes through host::printable so no control character in it reaches the terminal. It
// answers 2, the bad-usage status, so each caller can return it directly.
int badUsage(std::ostream& err, const std::string& what) {
    err << kProgram << ": " << host::printable(what) << "\nTry '" << kProgram << " --help'.\n";
    return 2;
}

}  // namespace

int play(const std::vector<std::string>& args, host::PluginHooks hooks, std::ostream& out, std::ostream& err) {
    Options options;
    std::optional<std::filesystem::path> openDocument;
    std::vector<std::string> files;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An argument after "--", an empty one, a lone "-" or one without a leading dash is a
        // session file. For example "a.txt -o out -- -b" gives the files a.txt and -b, with out as
        // the plans' folder.
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--help" || arg == "-h") {
            out << usage() << "\n" << sessionHelp();
            return 0;
        } else if (arg == "-o" || arg == "--prefs-root" || arg == "--open") {
            // The next argument is taken as the value whatever it looks like, so "-o --help" makes
            // "--help" the folder. A missing or empty value is bad usage. A repeated option keeps
            // its last value.
            if (i + 1 >= args.size() || args[i + 1].empty()) return badUsage(err, arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "-o") options.outDir = value;
            if (arg == "--prefs-root") options.prefsRoot = value;
            if (arg == "--open") openDocument = value;
        } else {
            return badUsage(err, "unknown option " + host::quoted(arg));
        }
    }
    // Usage is complete only once every argument is read, so a lone "-o DIR" is caught here.
    if (files.empty()) return badUsage(err, "no session given");

    std::vector<SessionError> errors;
    std::vector<Session> sessions;
    for (const std::string& f : files) {
        // Each file is read for its own errors, at most a screenful of them; once one is bad no
        // session runs, so the sessions read are not kept.
        std::optional<Session> s = readSession(f, errors);
        if (!errors.empty()) sessions.clear();
        else if (s) sessions.push_back(std::move(*s));
    }
    // Every file's errors are printed before anything else happens. The exit status is then 1, and
    // no document is read, no folder is made and no session runs.
    if (!errors.empty()) {
        for (const SessionError& e : errors) err << host::printable(e.text()) << "\n";
        return 1;
    }

    // The document is read once, here, where it is checked: each session starts from what was read,
    // whatever becomes of the file meanwhile.
    if (openDocument) {
        std::string why;
        // On failure readDocumentFile answers null and says why. That is bad usage (status 2)
        // rather than a session error, with the path escaped for the message.
        options.openDocument = host::readDocumentFile(*openDocument, why);
        if (!options.openDocument) return badUsage(err, "--open " + host::escaped(openDocument->string()) + ": " + why);
    }

    std::error_code ec;
    // This uses the error_code form, so a failure does not throw, and a folder that already exists
    // is no error. The is_directory test catches a path that exists as a plain file.
    std::filesystem::create_directories(options.outDir, ec);
    if (ec || !std::filesystem::is_directory(options.outDir))
        return badUsage(
            err, "cannot make the folder " + host::escaped(options.outDir.string()) + (ec ? ": " + ec.message() : ""));

    // The options, with the document read, now belong to the player. The status is 0 only when
    // runAll reports that every session ran, and 1 otherwise, since runAll runs them all even
    // after one fails.
    Player player(hooks, std::move(options), out, err);
    return player.runAll(sessions) ? 0 : 1;
}

// The session language as --help prints it after the usage text. The reader in Session.h decides
// what is accepted; this text only describes it.
const char* sessionHelp() {
    return "A session is a text file with one action a line; lines starting with # are comments.\n"
           "Points are X,Y in document points (1/72 inch, y down), each coordinate within\n"
           "+-1,000,000,000; FILE paths are relative to -o DIR. Texts (names, typed text, titles) are\n"
           "UTF-8.\n"
           "\n"
           "Documents and art\n"
           "  new [NAME]                     a new document, made current\n"
           "  open FILE.json | save FILE.json | export FILE.svg | close\n"
           "  layer lock|unlock|hide|show    the current layer\n"
           "  path X,Y X,Y ... [closed]      the user's own path: corner anchors, black stroke 1 pt\n"
           "The tools\n"
           "  tool turnout|crossover|curve|line|stub\n"
           "  move X,Y                       the mouse moves with no button down\n"
           "  down X,Y [shift] [option] [command] [control]\n"
           "  drag X,Y [shift] [option] [command] [control]\n"
           "  up X,Y [shift] [option] [command] [control]   keys held at that event; none given: none\n"
           "  key 4|5|6|8|left|right|up|down a key press; it reaches the plug-in only while it watches it\n"
           "  diameter +|-                   the host's increase / decrease diameter command\n"
           "The panel, menus and dialogs\n"
           "  field turnout|scale|gauge|radius|curvature TEXT    type TEXT into the field, end editing\n"
           "  choose turnout|scale|gauge|radius|curvature TEXT   choose the list entry with that text\n"
           "  label turnout|scale|gauge|radius|curvature         click the field's label\n"
           "  flyout 1|2|3|4|5               the panel's flyout item with that number\n"
           "  button TITLE                   click the panel's button (Defaults)\n"
           "  panel show|hide                the user opens or closes the panel\n"
           "  menu GROUP > ITEM              e.g. menu Tool Palettes > Railwright Tools\n"
           "  respond TITLE: STEP; STEP ...  what the user does the next time that dialog shows;\n"
           "        STEP: click TEXT | type TEXT | replace TEXT | end | return | command-period;\n"
           "        typing goes to the field with the focus; {backspace} {delete} {left} {right}\n"
           "        {up} {down} name keys\n"
           "The host and the machine (at the top of a session: set before the plug-in starts)\n"
           "  constrain DEGREES              the host's constrain angle, -360 to 360\n"
           "  snap on [PIXELS] | snap off    the host's snapping of tool locations to art (at most 1,000 px)\n"
           "  clock YYYY-MM-DD [HH:MM[:SS]]  the host's clock (UTC), standing still\n"
           "  user NAME | organisation NAME  the host's registered user\n"
           "  host-version NUMBER            the host's major version\n"
           "  server answer TEXT             the update server, played on this machine, answers TEXT\n"
           "  server status CODE TEXT        ... with that HTTP status\n"
           "  server offline                 no server: checks fail as offline (the default)\n"
           "What the user looks at\n"
           "  zoom FACTOR [X,Y]              the view: pixels per point (0.001 to 1,000), and its top-left\n"
           "  show panel|annotation|cursor|art\n";
}

}  // namespace player
