// The command line: help, bad usage (exit 2), bad sessions (exit 1 with "FILE:LINE: what is
// wrong", nothing run), lines that cannot be done, and what a run leaves behind.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "FakePlugin.h"
#include "PlayerFixture.h"
#include "hdi/core/Plugin.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "player/Player.h"

namespace player_test {
namespace {

using CommandLine = PlayerTest;

TEST_F(CommandLine, HelpShowsTheUsageAndTheSessionLanguage) {
    const Played p = play({"--help"});
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out.rfind("usage: railwright-play SESSION... [-o DIR] [--prefs-root DIR] [--open DOC.json]", 0), 0u);
    for (const char* verb : {"new [NAME]", "tool turnout|crossover|curve|line|stub", "key 4|5|6|8|left|right|up|down",
                             "diameter +|-", "flyout 1|2|3|4|5", "respond TITLE:", "server answer TEXT"})
        EXPECT_NE(p.out.find(verb), std::string::npos) << verb;
    EXPECT_EQ(p.err, "");
}

struct Usage {
    std::vector<std::string> args;
    std::string error;
};

class BadUsage : public PlayerTest, public testing::WithParamInterface<Usage> {};

TEST_P(BadUsage, AnswersTwoAndSaysWhy) {
    const Played p = play(GetParam().args);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err, "railwright-play: " + GetParam().error + "\nTry 'railwright-play --help'.\n");
    EXPECT_EQ(p.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadUsage,
                         testing::Values(Usage{{}, "no session given"}, Usage{{"-o", "x"}, "no session given"},
                                         Usage{{"a.session", "-o"}, "-o needs a value"},
                                         Usage{{"a.session", "--open"}, "--open needs a value"},
                                         Usage{{"a.session", "--verbose"}, "unknown option \"--verbose\""},
                                         Usage{{"a.session", "--\x1b[2J\x07"},
                                               "unknown option \"--\\u001b[2J\\u0007\""},
                                         Usage{{"a.session", "--" + std::string(5000, 'v')},
                                               "unknown option \"--" + std::string(78, 'v') + "\"..."}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(CommandLine, ABadSessionRunsNothingAndEveryBadLineIsNamed) {
    const auto good = writeSession("good.session", "new\npath 0,0 10,0\n");
    const auto bad = writeSession("bad.session", "new\nfly 3,4\ndown 3,four\n");
    const Played p = playSessions({good, bad, tmp / "missing.session"});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, bad.string() + ":2: unknown verb \"fly\"\n" + bad.string() + ":3: bad number \"four\"\n" +
                         (tmp / "missing.session").string() + ": no such file\n");
    EXPECT_EQ(p.out, "");
    EXPECT_FALSE(std::filesystem::exists(outDir() / "good.svg"));
    EXPECT_FALSE(std::filesystem::exists(prefsFile()));
}

// Each file named is read for its own bad lines: a file of bad lines gives its first hundred and
// "too many errors", and does not hide the errors of the files after it.
TEST_F(CommandLine, EachSessionFileReportsAtMostAHundredBadLines) {
    std::string lines;
    for (int i = 0; i < 150; ++i) lines += "x\n";
    const auto first = writeSession("first.session", lines);
    const auto second = writeSession("second.session", "new\n" + lines);
    const auto third = writeSession("third.session", "new\nfly\n");
    const Played p = playSessions({first, second, third});
    EXPECT_EQ(p.status, 1);
    std::string expected;
    for (int i = 1; i <= 100; ++i) expected += first.string() + ":" + std::to_string(i) + ": unknown verb \"x\"\n";
    expected += first.string() + ":101: too many errors\n";
    for (int i = 2; i <= 101; ++i) expected += second.string() + ":" + std::to_string(i) + ": unknown verb \"x\"\n";
    expected += second.string() + ":102: too many errors\n";
    expected += third.string() + ":2: unknown verb \"fly\"\n";
    EXPECT_EQ(p.err, expected);
    EXPECT_EQ(p.out, "");
}

// A path line of more anchors than a path of the host holds is refused before anything runs,
// rather than saved as a path without anchors; one of the most it holds is drawn whole.
TEST_F(CommandLine, APathLineHoldsAtMostTheAnchorsOfAHostPath) {
    std::string points;
    for (int i = 0; i < 32767; ++i) points += " " + std::to_string(i) + ",0";
    const auto most = writeSession("most.session", "clock 2024-03-07\nnew\npath" + points + "\n");
    Played p = playSessions({most});
    ASSERT_EQ(p.status, 0) << p.err;
    std::string error;
    const auto doc = host::readDocumentFile(outDir() / "most.json", error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(doc->pathCount(), 1u);
    EXPECT_EQ(doc->paths()[0]->segs().size(), 32767u);
    EXPECT_EQ(doc->paths()[0]->segs().back().p, hdi::core::ArtboardPoint(32766, 0));

    const auto tooMany = writeSession("over.session", "clock 2024-03-07\nnew\npath" + points + " 1,1\n");
    p = playSessions({tooMany});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, tooMany.string() + ":3: a path holds at most 32,767 anchors\n");
    EXPECT_EQ(p.out, "");
    EXPECT_FALSE(std::filesystem::exists(outDir() / "over.json"));
}

// A date past what the host's clock holds is refused before anything runs, not taken as a date
// centuries before; on the clock's last day the update check sets its next date past it.
TEST_F(CommandLine, TheClockTakesOnlyTheDatesItHolds) {
    const auto late = writeSession("late.session",
                                   "clock 2300-01-01\n"
                                   "new\n");
    Played p = playSessions({late});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, late.string() +
                         ":1: bad date \"2300-01-01\": the host's clock holds 1677-09-21 00:12:44 to 2262-04-11 "
                         "23:47:16 UTC\n");
    EXPECT_FALSE(std::filesystem::exists(prefsFile()));

    const auto last = writeSession("last.session",
                                   "clock 2262-04-11 23:47:16\n"
                                   "server answer 16.03\n"
                                   "respond About Railwright Tools: click Check for updates\n"
                                   "respond Update Railwright Tools: replace 90; click Not Now\n"
                                   "menu About Ondrel Plugins > Railwright Tools...\n");
    p = playSessions({last});
    ASSERT_EQ(p.status, 0) << p.err;
    const std::string prefs = testing_support::readFile(prefsFile());
    EXPECT_NE(prefs.find("\"vCheckDue\":\"2262-07-10\""), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"vCheckFreq\":90"), std::string::npos) << prefs;
}

// Outside text in a message reaches the terminal escaped: a session's file name, a file named in
// a line, a menu item, and a document to open, each with an escape sequence and a bell.
TEST_F(CommandLine, MessagesShowOutsideTextEscaped) {
    const auto s = writeSession("\x1b]0;x\x07.session",
                                "clock 2024-03-07\n"
                                "new\n"
                                "menu Tool\x1b[5m Palettes > x\n");
    Played p = playSessions({s});
    EXPECT_EQ(p.status, 1);
    const std::string shownName = (tmp / "\\u001b]0;x\\u0007").string();
    EXPECT_EQ(p.err, shownName + ".session:3: no menu item \"Tool\\u001b[5m Palettes > x\"\n");
    EXPECT_EQ(p.lines().back(), "document: OUT/\\u001b]0;x\\u0007.json");

    const auto open = writeSession("open.session", "clock 2024-03-07\nnew\nopen a\x1b[2J\x07.json\n");
    p = playSessions({open});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err.rfind(open.string() + ":3: cannot open a\\u001b[2J\\u0007.json: ", 0), 0u) << p.err;

    p = playSessions({open}, {"--open", (tmp / "no\x1b[2Jwhere.json").string()});
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err.rfind("railwright-play: --open " + (tmp / "no\\u001b[2Jwhere.json").string() + ": ", 0), 0u)
        << p.err;
    for (const std::string& printed : {p.err, p.out}) EXPECT_EQ(printed.find_first_of("\x1b\x07"), std::string::npos);
}

// A word of many controls is quoted within the same width as any other, each escape counted as it
// is printed: a line the session reader refuses, and one the host cannot do.
struct ControlWords {
    const char* name;
    std::string line;
    std::string error;
};

void PrintTo(const ControlWords& c, std::ostream* os) { *os << c.name; }

class LineOfControls : public PlayerTest, public testing::WithParamInterface<ControlWords> {};

TEST_P(LineOfControls, IsQuotedWithinEightyPrintedCharacters) {
    const auto s = writeSession("s.session", "new\n" + GetParam().line + "\n");
    const Played p = playSessions({s});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, s.string() + ":2: " + GetParam().error + "\n");
}

std::string nextLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\xc2\x85";  // U+0085
    return text;
}

const std::string kNextLinesShown = [] {
    std::string text = "\"";
    for (int i = 0; i < 13; ++i) text += "\\u0085";
    return text + "\"...";
}();

INSTANTIATE_TEST_SUITE_P(Cases, LineOfControls,
                         testing::Values(ControlWords{"UnknownVerb", nextLines(90), "unknown verb " + kNextLinesShown},
                                         ControlWords{"DialogStep", "respond About: " + nextLines(90),
                                                      "bad dialog step " + kNextLinesShown +
                                                          ": expected click|type|replace|end|return|command-period"},
                                         ControlWords{"Button", "button " + nextLines(90),
                                                      "could not click " + kNextLinesShown +
                                                          " in \"Railwright Tools\": no such widget"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plug-in of its own words: what it writes to standard output at start-up, and the fault it
// throws there, both with an escape sequence, a C1 control and a byte that is not UTF-8.
bool rawWordsSetup(hdi::core::Plugin* p) {
    p->setName("Raw");
    p->setStartupCallback(testing_support::FnCallback([] {
        std::cout << "\x1b[2J\xc2\x9b"
                     "5m\xff\n";
        throw std::runtime_error("\x1b]0;owned\x07\xff");
    }));
    return true;
}
void rawWordsDestroy(hdi::core::Plugin*) {}

// What a plug-in says reaches the terminal escaped as well, on standard output and on standard
// error, where its fault is the session's error.
TEST_F(CommandLine, APlugInsOwnWordsReachTheTerminalEscaped) {
    const auto s = writeSession("raw.session", "new\n");
    std::ostringstream out, err;
    const int status = player::play({s.string(), "-o", outDir().string(), "--prefs-root", prefsRoot().string()},
                                    {&rawWordsSetup, &rawWordsDestroy}, out, err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(), "stdout: \\u001b[2J\\u009b5m\\xff\nplan: none (no document is open)\n");
    EXPECT_EQ(err.str(), s.string() + ":1: at start-up: a callback of Raw threw: \\u001b]0;owned\\u0007\\xff\n");
}

// The document to open is read once, before the first session: each session starts from the
// document as it was then, its own copy, though an earlier one saved over the file.
TEST_F(CommandLine, OpenReadsTheDocumentOnceForEverySession) {
    ASSERT_EQ(playSessions({writeSession("base.session", "clock 2024-03-07\nnew Base\npath 0,0 10,0\n")}).status, 0);
    const auto over = writeSession("over.session",
                                   "clock 2024-03-07\n"
                                   "path 0,5 10,5\n"
                                   "save base.json\n"
                                   "show art\n");
    const auto look = writeSession("look.session", "show art\n");
    const Played p = playSessions({over, look, look}, {"--open", (outDir() / "base.json").string()});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(
        p.lines(),
        (std::vector<std::string>{
            "saved: OUT/base.json", "art: 2 paths, topmost first", "path 1: 2 anchors, stroke 1 gray 1: (0, 5) (10, 5)",
            "path 2: 2 anchors, stroke 1 gray 1: (0, 0) (10, 0)", "plan: OUT/over.svg", "document: OUT/over.json",
            "art: 1 path, topmost first", "path 1: 2 anchors, stroke 1 gray 1: (0, 0) (10, 0)", "plan: OUT/look.svg",
            "document: OUT/look.json", "art: 1 path, topmost first",
            "path 1: 2 anchors, stroke 1 gray 1: (0, 0) (10, 0)", "plan: OUT/look.svg", "document: OUT/look.json"}));
    std::string error;
    const auto saved = host::readDocumentFile(outDir() / "base.json", error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->pathCount(), 2u);
}

// A line that cannot be done stops its session there; the plug-in still shuts down (its
// preference file is written) and the plan as far as it went is written.
TEST_F(CommandLine, ALineThatCannotBeDoneStopsItsSessionAndIsNamed) {
    const auto s = writeSession("plan.session",
                                "clock 2024-03-07\n"
                                "new\n"
                                "path 0,0 100,0\n"
                                "open nowhere.json\n"
                                "path 0,50 100,50\n");
    const Played p = playSessions({s});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err.rfind(s.string() + ":4: cannot open nowhere.json: ", 0), 0u) << p.err;
    EXPECT_EQ(p.lines(), (std::vector<std::string>{"message: Welcome to the Railwright Tools plugin!",
                                                   "plan: OUT/plan.svg", "document: OUT/plan.json"}));
    std::string error;
    const auto doc = host::readDocumentFile(outDir() / "plan.json", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->pathCount(), 1u);
    EXPECT_TRUE(std::filesystem::exists(prefsFile()));
}

struct Undoable {
    const char* name;
    const char* lines;  // after "new"
    const char* error;  // of the last line
};

void PrintTo(const Undoable& u, std::ostream* os) { *os << u.name; }

class LinesThatCannotBeDone : public PlayerTest, public testing::WithParamInterface<Undoable> {};

TEST_P(LinesThatCannotBeDone, AreSessionErrors) {
    const std::string text = std::string("new\n") + GetParam().lines;
    const auto s = writeSession("s.session", text);
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const Played p = playSessions({s});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, s.string() + ":" + std::to_string(line) + ": " + GetParam().error + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesThatCannotBeDone,
    testing::Values(
        Undoable{"DragWithoutDown", "tool line\ndrag 3,4\n", "the mouse is not down: a drag begins with down"},
        Undoable{"DownWithoutTool", "down 3,4\n", "no tool of the plug-in is chosen"},
        Undoable{"DownTwice", "tool stub\ndown 3,4\ndown 3,4\n", "the mouse is already down"},
        Undoable{"DownWithoutDocument", "close\ntool stub\ndown 3,4\n", "no document is open"},
        Undoable{"MouseLeftDown", "tool stub\ndown 3,4\n", "the session ends with the mouse still down"},
        Undoable{"ToolChangeWhileDown", "tool stub\ndown 3,4\ntool line\n",
                 "cannot choose a tool while the mouse is down"},
        Undoable{"UnknownMenuItem", "menu Tool Palettes > Brushes\n", "no menu item \"Tool Palettes > Brushes\""},
        Undoable{"UnknownEntry", "choose scale 1/3\n", "the scale field's list has no entry \"1/3\""},
        Undoable{"UnansweredDialog", "menu About Ondrel Plugins > Railwright Tools...\n",
                 "dialog \"About Railwright Tools\" was left open: nothing dismissed it, so the host "
                 "closed it"},
        Undoable{"SaveWithoutDocument", "close\nsave x.json\n", "no document is open"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLine, PathsInASessionAreRelativeToTheOutputFolder) {
    const auto s = writeSession("docs.session",
                                "clock 2024-03-07\n"
                                "new First\n"
                                "path 0,0 100,0\n"
                                "save first.json\n"
                                "export sub/first.svg\n"
                                "close\n"
                                "open first.json\n"
                                "path 0,50 100,50\n");
    const Played p = playSessions({s});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.lines(), (std::vector<std::string>{"message: Welcome to the Railwright Tools plugin!",
                                                   "saved: OUT/first.json", "exported: OUT/sub/first.svg",
                                                   "plan: OUT/docs.svg", "document: OUT/docs.json"}));
    std::string error;
    const auto doc = host::readDocumentFile(outDir() / "docs.json", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->name(), "First");
    EXPECT_EQ(doc->pathCount(), 2u);
    EXPECT_TRUE(std::filesystem::exists(outDir() / "sub" / "first.svg"));
}

TEST_F(CommandLine, EachSessionIsARunOfTheHostOfItsOwn) {
    const auto a = writeSession("a.session", "clock 2024-03-07\nnew\npath 0,0 10,0\n");
    const auto b = writeSession("b.session", "clock 2024-03-07\npath 0,0 10,0\n");
    const Played p = playSessions({a, b});
    EXPECT_EQ(p.status, 1);
    // The second run starts without the first one's document, and without a welcome: the
    // preference file is there by then.
    EXPECT_EQ(p.lines(),
              (std::vector<std::string>{"message: Welcome to the Railwright Tools plugin!", "plan: OUT/a.svg",
                                        "document: OUT/a.json", "plan: none (no document is open)"}));
    EXPECT_EQ(p.err, b.string() + ":2: no document is open\n");
}

TEST_F(CommandLine, OpenGivesEachSessionTheDocumentWithItsDefaults) {
    const auto make = writeSession("make.session",
                                   "clock 2024-03-07\n"
                                   "new Club Layout\n"
                                   "field turnout 8\n"
                                   "flyout 1\n"  // its entry was made with turnout 6 when it opened
                                   "field turnout 10\n"
                                   "flyout 1\n"
                                   "field turnout 12\n");  // in use at quit: the plug-in default
    ASSERT_EQ(playSessions({make}).status, 0);
    const auto use = writeSession("use.session", "show panel\n");
    const Played p = playSessions({use}, {"--open", (outDir() / "make.json").string()});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.lines().front(),
              "panel: Turnouts: 10 | Scale: 1/4 | Gauge: 2 | Radius: 30 | Curv.: 90 | focus: none | closed");
    const Played without = playSessions({use});
    EXPECT_EQ(without.lines().front(),
              "panel: Turnouts: 6 | Scale: 1/4 | Gauge: 2.0 | Radius: 30 | Curv.: 90 | focus: none | closed");
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

// An export while the mouse is held carries the preview and the annotation beside the cursor.
TEST_F(CommandLine, AnExportDuringADragCarriesTheAnnotation) {
    const auto s = writeSession("mid.session",
                                "clock 2024-03-07\n"
                                "new\n"
                                "tool turnout\n"
                                "down 100,100\n"
                                "drag 150,100\n"
                                "export during.svg\n"
                                "up 150,100\n"
                                "export after.svg\n");
    const Played p = playSessions({s});
    ASSERT_EQ(p.status, 0) << p.err;
    const std::string mid = testing_support::readFile(outDir() / "during.svg");
    EXPECT_NE(mid.find("<g id=\"Annotations\">"), std::string::npos) << mid;
    EXPECT_NE(mid.find("<text x=\"155\" y=\"105\" font-size=\"9\" fill=\"#ff0000\" dominant-baseline=\"hanging\">No. "
                       "6</text>"),
              std::string::npos)
        << mid;
    EXPECT_EQ(testing_support::readFile(outDir() / "after.svg").find("Annotations"), std::string::npos);
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

// A session with nothing to do still runs the host: the plug-in starts, shuts down and writes its
// preferences; there is no plan to write.
TEST_F(CommandLine, AnEmptySessionStartsAndShutsDownThePlugIn) {
    for (const char* text : {"", "# nothing yet\n\n   \n"}) {
        const auto s = writeSession("empty.session", text);
        const Played p = playSessions({s});
        EXPECT_EQ(p.status, 0) << p.err;
        EXPECT_EQ(p.err, "");
        EXPECT_EQ(p.lines().back(), "plan: none (no document is open)");
        EXPECT_TRUE(std::filesystem::exists(prefsFile()));
    }
}

// A document to open that is not there, or not a document, is a fault of the command line: no
// session runs, and no session line is blamed.
TEST_F(CommandLine, ADocumentToOpenThatCannotBeReadIsBadUsage) {
    const auto s = writeSession("use.session", "show panel\n");
    const auto notADocument = writeSession("notes.json", "turnout 8\n");
    for (const auto& doc : {tmp / "nowhere.json", notADocument}) {
        const Played p = playSessions({s}, {"--open", doc.string()});
        EXPECT_EQ(p.status, 2) << doc;
        EXPECT_EQ(p.err.rfind("railwright-play: --open " + doc.string() + ": ", 0), 0u) << p.err;
        EXPECT_NE(p.err.find("Try 'railwright-play --help'."), std::string::npos) << p.err;
        EXPECT_EQ(p.out, "") << doc;
        EXPECT_FALSE(std::filesystem::exists(prefsFile())) << doc;
    }
}

TEST_F(CommandLine, AFolderIsNoSession) {
    std::filesystem::create_directories(tmp / "plans.session");
    const Played p = playSessions({tmp / "plans.session"});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, (tmp / "plans.session").string() + ": not a session file\n");
    EXPECT_EQ(p.out, "");
}

// Two sessions in one run share the preferences folder: what the first left in use at quit is the
// second's plug-in default, and a new document takes it.
TEST_F(CommandLine, TheSecondSessionStartsFromThePreferencesTheFirstLeft) {
    const auto first = writeSession("first.session", "clock 2024-03-07\nfield turnout 8\nfield radius 40\n");
    const auto second = writeSession("second.session", "new\nshow panel\n");
    const Played p = playSessions({first, second});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.lines(),
              (std::vector<std::string>{
                  "message: Welcome to the Railwright Tools plugin!", "panel shown: Railwright Tools",
                  "plan: none (no document is open)",
                  "panel: Turnouts: 8 | Scale: 1/4 | Gauge: 2 | Radius: 40 | Curv.: 90 | focus: none | closed",
                  "plan: OUT/second.svg", "document: OUT/second.json"}));
}

}  // namespace
}  // namespace player_test
