// Files the player cannot write: a final plan, a save or an export whose file name is taken by a
// folder or a pipe, or whose plan cannot be written as SVG. Each is a line that cannot be done
// (exit 1, the reason on standard error), nothing waits on a pipe, and the plug-in still shuts
// down and saves its preferences.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "HostFixture.h"
#include "PlayerFixture.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/DocumentFile.h"
#include "host/Quote.h"

namespace player_test {
namespace {

namespace fs = std::filesystem;

// The session changes a setting, so its value reaches the preference file only if the plug-in
// saves at quit.
constexpr const char* kSession =
    "clock 2024-03-07\n"
    "new\n"
    "path 0,0 100,0\n"
    "field turnout 8\n";

enum class Taken { Folder, Pipe };

// Something that is not a file in the place of a file. A pipe gets a reader that never reads, so
// that a player that opened it would write into it rather than wait for ever.
class TakenName {
public:
    TakenName(const fs::path& path, Taken kind) {
        fs::create_directories(path.parent_path());
        if (kind == Taken::Folder) {
            fs::create_directories(path);
            return;
        }
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(reader_, 0);
    }
    ~TakenName() {
        if (reader_ < 0) return;
        char byte = 0;
        EXPECT_LE(::read(reader_, &byte, 1), 0) << "something was written into the pipe";
        ::close(reader_);
    }
    TakenName(const TakenName&) = delete;
    TakenName& operator=(const TakenName&) = delete;

private:
    int reader_ = -1;
};

class PlanFiles : public PlayerTest {
protected:
    // The preference file holds what was in use at quit, from both saves there.
    void expectPreferencesSavedAtQuit() {
        const std::string prefs = testing_support::readFile(prefsFile());
        EXPECT_NE(prefs.find("\"turnout\":8,"), std::string::npos) << prefs;
        EXPECT_NE(prefs.find("\"SaveCount\":3,"), std::string::npos) << prefs;
    }
};

class FinalPlanTaken : public PlanFiles, public testing::WithParamInterface<Taken> {};

TEST_P(FinalPlanTaken, IsACannotBeDoneAndTheDocumentAndPreferencesAreStillSaved) {
    const auto s = writeSession("plan.session", kSession);
    const TakenName taken(outDir() / "plan.svg", GetParam());
    const Played p = playSessions({s});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, s.string() + ": cannot write OUT/plan.svg: not a regular file\n");
    EXPECT_EQ(p.lines().back(), "document: OUT/plan.json");
    std::string error;
    const auto doc = host::readDocumentFile(outDir() / "plan.json", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->pathCount(), 1u);
    expectPreferencesSavedAtQuit();
}

INSTANTIATE_TEST_SUITE_P(Kinds, FinalPlanTaken, testing::Values(Taken::Folder, Taken::Pipe),
                         [](const auto& info) { return info.param == Taken::Folder ? "Folder" : "Pipe"; });

struct TakenLine {
    const char* name;
    const char* line;  // the session's fifth line
    const char* file;  // what is in the way, in the output folder
    Taken kind;
    const char* error;
};

void PrintTo(const TakenLine& t, std::ostream* os) { *os << t.name; }

class LineTaken : public PlanFiles, public testing::WithParamInterface<TakenLine> {};

TEST_P(LineTaken, StopsTheSessionThereAndTheRunEndsAsUsual) {
    const TakenLine& t = GetParam();
    const auto s = writeSession("plan.session", std::string(kSession) + t.line + "\npath 0,50 100,50\n");
    const TakenName taken(outDir() / t.file, t.kind);
    const Played p = playSessions({s});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, s.string() + ":5: " + t.error + "\n");
    const auto lines = p.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "plan: OUT/plan.svg");
    EXPECT_EQ(lines.back(), "document: OUT/plan.json");
    std::string error;
    const auto doc = host::readDocumentFile(outDir() / "plan.json", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->pathCount(), 1u) << "the session stopped at the line";
    expectPreferencesSavedAtQuit();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTaken,
    testing::Values(
        TakenLine{"ExportToAFolder", "export sub/x.svg", "sub/x.svg", Taken::Folder,
                  "cannot write sub/x.svg: not a regular file"},
        TakenLine{"ExportToAPipe", "export x.svg", "x.svg", Taken::Pipe, "cannot write x.svg: not a regular file"},
        TakenLine{"SaveToAFolder", "save x.json", "x.json", Taken::Folder, "cannot write x.json: not a regular file"},
        TakenLine{"SaveToAPipe", "save x.json", "x.json", Taken::Pipe, "cannot write x.json: not a regular file"},
        TakenLine{"NameEscaped", "export say\"hi\"\\.svg", "say\"hi\"\\.svg", Taken::Folder,
                  "cannot write say\\\"hi\\\"\\\\.svg: not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanFiles, AFinalPlanNamedWithAControlCharacterIsReportedEscaped) {
    const auto s = writeSession("tab\there.session", kSession);
    fs::create_directories(outDir() / "tab\there.svg");
    const Played p = playSessions({s});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, host::escaped(s.string()) + ": cannot write OUT/tab\\u0009here.svg: not a regular file\n");
}

// Every coordinate is finite, but the plan is wider than the largest number: its SVG is refused
// and nothing of it is written, while the document file keeps it whole. A session's own points
// cannot lie so far out; a document file opened can hold them.
TEST_F(PlanFiles, APlanTooWideForSvgIsRefusedAndTheDocumentIsStillSaved) {
    host::Document& wide = host::Application::instance().newDocument("Wide");
    wide.addPath(host::cornerAnchors({{-1.7e308, 0}, {-1.7e308, 10}}));
    wide.addPath(host::cornerAnchors({{1.7e308, 0}, {1.7e308, 10}}));
    std::string error;
    ASSERT_TRUE(host::saveDocumentFile(wide, tmp / "far.json", error)) << error;
    host::Application::instance().reset();

    const auto s = writeSession("wide.session",
                                "clock 2024-03-07\n"
                                "field turnout 8\n");
    const Played p = playSessions({s}, {"--open", (tmp / "far.json").string()});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, s.string() +
                         ": cannot write OUT/wide.svg: the plan's extent is too large: its width or height is not a "
                         "finite number\n");
    EXPECT_FALSE(fs::exists(outDir() / "wide.svg"));
    EXPECT_EQ(p.lines().back(), "document: OUT/wide.json");
    const auto doc = host::readDocumentFile(outDir() / "wide.json", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->pathCount(), 2u);
    expectPreferencesSavedAtQuit();
}

// Art drawn out to the farthest coordinates a session gives, by a tool and joined onto a path of
// the user's, is saved, exported and written as the plan, and its document opens again.
TEST_F(PlanFiles, ArtAtTheFarthestCoordinatesASessionGivesIsSavedWhole) {
    const auto s = writeSession("far.session",
                                "clock 2024-03-07\n"
                                "new\n"
                                "tool line\n"
                                "down -1e9,0\n"
                                "drag 1e9,0\n"
                                "up 1e9,0\n"
                                "path -1e9,1e9 1e9,1e9\n"
                                "down 1e9,1e9\n"
                                "drag 1e9,-1e9\n"
                                "up 1e9,-1e9\n"
                                "save far-saved.json\n"
                                "export far-saved.svg\n");
    const Played p = playSessions({s});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.err, "");
    for (const char* file : {"far-saved.json", "far.json"}) {
        std::string error;
        const auto doc = host::readDocumentFile(outDir() / file, error);
        ASSERT_TRUE(doc) << file << ": " << error;
        ASSERT_EQ(doc->pathCount(), 2u);
        // The join carries the user's path on as far as the drag went.
        EXPECT_POINT_NEAR(doc->paths()[0]->segs().front().p, hdi::core::ArtboardPoint(3e9, 1e9));
        EXPECT_EQ(doc->paths()[0]->segs().back().p, hdi::core::ArtboardPoint(-1e9, 1e9));
        EXPECT_EQ(doc->paths()[1]->segs().front().p, hdi::core::ArtboardPoint(-1e9, 0));
    }
    EXPECT_TRUE(fs::exists(outDir() / "far-saved.svg"));
    EXPECT_TRUE(fs::exists(outDir() / "far.svg"));
}

std::string shellQuoted(const std::string& s) { return "'" + replaceAll(s, "'", "'\\''") + "'"; }

// The player's own program with a pipe that nobody reads in the place of its plan: it must not
// wait on the pipe. It runs under timeout, so that a player that did wait is killed rather than
// hanging the test.
TEST_F(PlanFiles, TheProgramDoesNotWaitOnAPipeInThePlaceOfItsPlan) {
    const auto s = writeSession("plan.session", kSession);
    fs::create_directories(outDir());
    ASSERT_EQ(::mkfifo((outDir() / "plan.svg").c_str(), 0600), 0);
    const std::string command = "timeout -s KILL 120 " + shellQuoted(RW_PLAYER_EXE) + " " + shellQuoted(s.string()) +
                                " -o " + shellQuoted(outDir().string()) + " --prefs-root " +
                                shellQuoted(prefsRoot().string()) + " >" + shellQuoted((tmp / "stdout").string()) +
                                " 2>" + shellQuoted((tmp / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "the player was killed: it waited on the pipe";
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(testing_support::readFile(tmp / "stderr"),
              s.string() + ": cannot write " + (outDir() / "plan.svg").string() + ": not a regular file\n");
    EXPECT_TRUE(fs::is_fifo(outDir() / "plan.svg"));
    EXPECT_TRUE(fs::exists(outDir() / "plan.json"));
    expectPreferencesSavedAtQuit();
}

}  // namespace
}  // namespace player_test
