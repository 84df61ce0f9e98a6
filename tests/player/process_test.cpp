// The player's own program run as a separate process, as the user runs it: its exit status, what
// it prints, and the SVG and JSON plans it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "HostFixture.h"
#include "PlayerFixture.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "host/Quote.h"

namespace player_test {
namespace {

using namespace std::string_literals;

std::string quoted(const std::string& s) { return "'" + replaceAll(s, "'", "'\\''") + "'"; }

class PlayerProcess : public PlayerTest {
protected:
    // Runs railwright-play with the arguments; its standard output and error in files.
    Played run(const std::vector<std::string>& args) {
        std::string command = quoted(RW_PLAYER_EXE);
        for (const std::string& a : args) command += " " + quoted(a);
        command += " >" + quoted((tmp / "stdout").string()) + " 2>" + quoted((tmp / "stderr").string());
        const int raw = std::system(command.c_str());
        Played p;
        p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        p.out = replaceAll(testing_support::readFile(tmp / "stdout"), outDir().string(), "OUT");
        p.err = testing_support::readFile(tmp / "stderr");
        return p;
    }

    // The same, with the program's files held to a size, as by "ulimit -f". The limit's signal
    // takes its default action in the child whatever this process does with it, so that what
    // shows is the program's own handling; a child it kills answers 128 and its number, as a shell
    // tells it.
    Played runWithFileSizeLimit(const std::vector<std::string>& args, rlim_t bytes) {
        std::vector<std::string> words = {RW_PLAYER_EXE};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const std::string out = (tmp / "stdout").string(), err = (tmp / "stderr").string();
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return {};
        limit.rlim_cur = bytes;
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        // Everything is made ready here: between fork and exec the child of a threaded process may
        // only make plain system calls.
        const pid_t child = ::fork();
        if (child == 0) {
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (outFd >= 0 && errFd >= 0 && ::dup2(outFd, STDOUT_FILENO) >= 0 && ::dup2(errFd, STDERR_FILENO) >= 0 &&
                ::sigaction(SIGXFSZ, &byDefault, nullptr) == 0 && ::setrlimit(RLIMIT_FSIZE, &limit) == 0)
                ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int raw = 0;
        Played p;
        if (child < 0 || ::waitpid(child, &raw, 0) != child) return p;
        p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
        p.out = replaceAll(testing_support::readFile(out), outDir().string(), "OUT");
        p.err = testing_support::readFile(err);
        return p;
    }
};

// The names of the files in the folder, hidden ones included.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

TEST_F(PlayerProcess, ReplaysASessionAndWritesItsPlan) {
    const auto session = writeSession("siding.session",
                                      "# A siding off a main line\n"
                                      "clock 2024-03-07 10:00\n"
                                      "new Siding\n"
                                      "path 0,100 300,100\n"
                                      "tool turnout\n"
                                      "down 300,100\n"
                                      "drag 350,100\n"
                                      "up 350,100\n"
                                      "tool curve\n"
                                      "choose radius 24\n"
                                      "down 0,200\n"
                                      "drag 50,200\n"
                                      "up 50,200\n");
    const Played p = run({session.string(), "-o", outDir().string(), "--prefs-root", prefsRoot().string()});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.out,
              "message: Welcome to the Railwright Tools plugin!\n"
              "stdout: else includes straight\n"
              "panel shown: Railwright Tools\n"
              "stdout: r = 36 pts\nstdout: arcKappa = 19.8823 pts\n"
              "stdout: r = 36 pts\nstdout: arcKappa = 19.8823 pts\n"
              "stdout: r = 36 pts\nstdout: arcKappa = 19.8823 pts\n"
              "plan: OUT/siding.svg\n"
              "document: OUT/siding.json\n");

    // The plan as SVG: the main line grown by the straight leg, the route, and the curve.
    const std::string svg = testing_support::readFile(outDir() / "siding.svg");
    EXPECT_NE(svg.find("<title>Siding</title>"), std::string::npos);
    EXPECT_NE(svg.find("<path d=\"M0 100 L300 100 L318.076965625 100\" fill=\"none\" stroke=\"#000000\" "
                       "stroke-width=\"1\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("M300 100 C305.79261875 100 312.6254125 100.60225416666667 317.9772953125 101.49890208333333"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("M0 200 C19.882250993908563 200 36 183.88225099390857 36 164\" fill=\"none\" "
                       "stroke=\"#000000\" stroke-width=\"0.75\""),
              std::string::npos)
        << svg;

    // The document, as outside tools read it.
    std::string error;
    const auto doc = host::readDocumentFile(outDir() / "siding.json", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->name(), "Siding");
    ASSERT_EQ(doc->pathCount(), 3u);
    EXPECT_EQ(doc->paths()[1]->segs().size(), 2u);
    EXPECT_POINT_NEAR(doc->paths()[2]->segs().back().p, hdi::core::ArtboardPoint(318.0770, 100));
    const std::string json = testing_support::readFile(outDir() / "siding.json");
    EXPECT_NE(json.find("\"vxRailwrightDict\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(prefsFile()));
}

TEST_F(PlayerProcess, BadSessionsAnswerOneWithTheirLinesAndBadUsageTwo) {
    const auto bad = writeSession("bad.session", "new\nwalk 3,4\nmove 3,x\nopen missing.json\n");
    Played p = run({bad.string(), "-o", outDir().string()});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, bad.string() + ":2: unknown verb \"walk\"\n" + bad.string() + ":3: bad number \"x\"\n");
    EXPECT_EQ(p.out, "");

    const auto missing = writeSession("missing.session", "new\nopen missing.json\n");
    p = run({missing.string(), "-o", outDir().string(), "--prefs-root", prefsRoot().string()});
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(
        std::regex_search(p.err, std::regex("^" + std::regex_replace(missing.string(), std::regex("[.]"), "[.]") +
                                            ":2: cannot open missing[.]json: ")))
        << p.err;

    p = run({(tmp / "nowhere.session").string()});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, (tmp / "nowhere.session").string() + ": no such file\n");

    p = run({});
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err, "railwright-play: no session given\nTry 'railwright-play --help'.\n");

    p = run({"--help"});
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out.rfind("usage: railwright-play", 0), 0u);
}

// A user's file-size limit stops a save as a full disk does: the session's line says so, the old
// file stays whole, the save's temporary file is gone, and the player answers 1 instead of being
// killed by the limit's signal half-way through the write.
TEST_F(PlayerProcess, AFileSizeLimitFailsASaveAsAFullDiskWould) {
    // A path of 400 anchors: a document of about 18 KB and a plan of about 4 KB. The limit lets
    // the preference files written at start-up and the plan through, but not the document.
    std::string path = "path";
    for (int i = 0; i < 400; ++i) path += " " + std::to_string(i) + "," + std::to_string(i * 7 % 500);
    const auto session = writeSession("big.session", "new Plan\n" + path + "\nsave plan.json\n");
    std::filesystem::create_directories(outDir());
    testing_support::writeFile(outDir() / "plan.json", "the old plan");

    const Played p =
        runWithFileSizeLimit({session.string(), "-o", outDir().string(), "--prefs-root", prefsRoot().string()}, 8192);
    EXPECT_EQ(p.status, 1) << p.err;
    EXPECT_EQ(p.err, session.string() + ":3: cannot write plan.json: File too large\n" + session.string() +
                         ": cannot write " + (outDir() / "big.json").string() + ": File too large\n");
    EXPECT_EQ(p.out, "message: Welcome to the Railwright Tools plugin!\nplan: OUT/big.svg\n");
    EXPECT_EQ(testing_support::readFile(outDir() / "plan.json"), "the old plan");
    EXPECT_EQ(namesIn(outDir()), (std::set<std::string>{"big.svg", "plan.json"}));
    EXPECT_TRUE(std::filesystem::exists(prefsFile()));
}

// Where the text holds the first byte a terminal could act on: a control character but the line
// feed that ends each line (C0, DEL, C1), or a byte that is not UTF-8; npos when it holds none.
std::size_t firstRawByte(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t length = host::utf8Character(text.substr(at), code);
        if (length == 0 || (code < 0x20 && code != '\n') || (code >= 0x7F && code <= 0x9F)) return at;
        at += length;
    }
    return std::string_view::npos;
}

// A session's texts with escape sequences, C1 controls, a bell, DEL and a NUL, shown back by the
// plug-in (the registered user in the About box, a panel field) and named in failures (a button
// and a dialog's button that are not there): every line comes out escaped.
TEST_F(PlayerProcess, NoControlCharacterOfASessionReachesTheTerminal) {
    const auto shown = writeSession("shown.session",
                                    "user Ann\x1b[31mRED\xc2\x9b"
                                    "2J\x07\x7f\0!\n"s +
                                        "respond About Railwright Tools: click OK\n"
                                        "menu About Ondrel Plugins > Railwright Tools...\n"
                                        "new Plan\n"
                                        "field scale 1/4\x1b[31m\xc2\x9b"
                                        "2J\n"
                                        "show panel\n"
                                        "button \x1b[2J\x1b[31mRED\n");
    const auto clicked = writeSession("clicked.session",
                                      "respond About Railwright Tools: click \x1b[31mX\n"
                                      "menu About Ondrel Plugins > Railwright Tools...\n");
    const Played p =
        run({shown.string(), clicked.string(), "-o", outDir().string(), "--prefs-root", prefsRoot().string()});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(firstRawByte(p.out), std::string_view::npos) << p.out;
    EXPECT_EQ(firstRawByte(p.err), std::string_view::npos) << p.err;
    const std::vector<std::string> lines = p.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "dialog widget: label \"Ann\\u001b[31mRED\\u009b2J\\u0007\\u007f\\u0000!\""),
              lines.end())
        << p.out;
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "panel: Turnouts: 6 | Scale: 1/4[31m\\u009b2J | Gauge: 2 | Radius: 30 | Curv.: 90 | focus: none"),
        lines.end())
        << p.out;
    EXPECT_EQ(p.err, shown.string() +
                         ":7: could not click \"\\u001b[2J\\u001b[31mRED\" in \"Railwright Tools\": no such widget\n" +
                         clicked.string() +
                         ":2: could not click \"\\u001b[31mX\" in \"About Railwright Tools\": no such widget\n");
}

// A document to open with anything after it, a NUL byte included, is no document: bad usage.
TEST_F(PlayerProcess, ADocumentToOpenWithANulAndMoreAfterItIsRefused) {
    host::Document plan("Plan");
    std::string text, error;
    ASSERT_TRUE(host::writeDocumentText(plan, text, error)) << error;
    const auto session = writeSession("look.session", "show art\n");
    const std::vector<std::string> args = {session.string(),     "-o",     outDir().string(),           "--prefs-root",
                                           prefsRoot().string(), "--open", (tmp / "plan.json").string()};
    testing_support::writeFile(tmp / "plan.json", text);
    ASSERT_EQ(run(args).status, 0);

    testing_support::writeFile(tmp / "plan.json", text + std::string("\0garbage", 8));
    const Played p = run(args);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err, "railwright-play: --open " + (tmp / "plan.json").string() +
                         ": the file is not JSON: parse error at line 2, column 1: text follows the document: "
                         "\"\\u0000garbage\"\nTry 'railwright-play --help'.\n");
    EXPECT_EQ(p.out, "");
}

}  // namespace
}  // namespace player_test
