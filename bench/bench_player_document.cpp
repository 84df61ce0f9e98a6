// A user's large plan through the player as a whole process: railwright-play opens a document
// with --open, runs an empty session and writes the plan (its SVG and its JSON document), beside
// python3 reading the same text with json.loads and writing it back with json.dumps. The
// documents: 100,000 two-anchor track paths, and some 22 MiB of long curved paths whose every
// coordinate lies near the largest numbers (about +-9e307). Each iteration is one process from
// start to exit, timed by the wall clock; the peak memory of the process is reported against the
// file's size.
//
// Deep art, whose plan must not grow with its depth nor be held whole: 2,000 chains of 99 nested
// groups each ending in one track path, and some 52 MiB of nothing but chains of 99 nested empty
// groups. The latter is also opened and saved as JSON only (save, then close, so that no plan is
// written), and the difference of the two peaks is what the plan costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hdi/core/Style.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/DocumentFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPaths = 100000;
// Anchors of the large-numbers document, in paths of the most anchors a document file lets a
// path have.
constexpr int kLargeNumberAnchors = 142000;
constexpr int kMaxPathAnchors = 32767;

// Chains of nested groups: each chain as deep as a document file lets groups be nested.
constexpr int kChainDepth = 99;
constexpr int kPathChains = 2000;
// As many chains as the art a document file may hold allows.
constexpr int kEmptyChains = 10000;

// The benchmark's folder with a document, an empty session and the plans, and a session that
// saves the document as JSON and closes it, writing no plan.
struct Workspace {
    fs::path dir;
    fs::path document;
    fs::path session;
    fs::path withoutPlan;
    std::uintmax_t documentBytes = 0;

    Workspace(const std::string& name, void (*fill)(host::Document&)) {
        std::string pattern = (fs::temp_directory_path() / "rw-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        document = dir / name;
        session = dir / "plan.session";
        std::ofstream(session) << "# opens, and writes the plan\n";
        withoutPlan = dir / "document-only.session";
        std::ofstream(withoutPlan) << "save document-only.json\nclose\n";
        makeDocument(fill);
        documentBytes = fs::file_size(document);
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Made in a process of its own: a process started from this one counts this one's memory in
    // its peak, so this one keeps no document.
    void makeDocument(void (*fill)(host::Document&)) const {
        const pid_t maker = fork();
        if (maker < 0) std::abort();
        if (maker == 0) {
            host::Document& doc = host::Application::instance().newDocument("Large plan");
            fill(doc);
            std::string error;
            _exit(host::saveDocumentFile(doc, document, error) ? 0 : 1);
        }
        int status = 0;
        if (waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    }
};

// The tools' track stroke: black, 0.75 points wide.
hdi::core::PathStyle trackStyle() {
    hdi::core::PathStyle style;
    style.strokeVisible = true;
    style.stroke.width = 0.75;
    style.stroke.color = hdi::core::ArtColor(1.0);
    return style;
}

// Track pieces as the tools draw them: two corner anchors, the track stroke, coordinates as a
// drag leaves them (no round numbers); each goes into the group where() gives (null: the layer).
template <typename Where>
void addTrackPieces(host::Document& doc, int count, unsigned seed, Where where) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(0.0, 20000.0), dir(0.0, 6.283185307179586);
    const hdi::core::PathStyle style = trackStyle();
    for (int i = 0; i < count; ++i) {
        const hdi::core::ArtboardPoint a(pos(rng), pos(rng));
        ArtObject* group = where();
        ArtObject* path =
            doc.addPath(host::cornerAnchors({a, a.move(36.0, hdi::core::Angle(dir(rng)))}), false, group);
        doc.setStyle(path, style);
    }
}

void trackPieces(host::Document& doc) {
    addTrackPieces(doc, kPaths, 11, [] { return static_cast<ArtObject*>(nullptr); });
}

// Curves whose anchors and handles all lie between 8e307 and 8.9e307 either side of zero, so that
// the plan's span stays a finite number.
void largeNumbers(host::Document& doc) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> magnitude(8.0e307, 8.9e307);
    std::bernoulli_distribution negative;
    const auto number = [&] { return negative(rng) ? -magnitude(rng) : magnitude(rng); };
    const auto point = [&] { return hdi::core::ArtboardPoint(number(), number()); };
    hdi::core::PathStyle style;
    style.strokeVisible = true;
    style.stroke.width = 1.0;
    style.stroke.color = hdi::core::ArtColor(1.0);
    for (int left = kLargeNumberAnchors; left > 0; left -= kMaxPathAnchors) {
        std::vector<hdi::core::ArtboardSegPoint> anchors;
        for (int i = 0; i < std::min(left, kMaxPathAnchors); ++i) anchors.emplace_back(point(), point(), point(), true);
        doc.setStyle(doc.addPath(anchors), style);
    }
}

// A chain of kChainDepth groups each inside the one before, in the current layer; the innermost.
ArtObject* chain(host::Document& doc) {
    ArtObject* group = doc.addGroup();
    for (int depth = 1; depth < kChainDepth; ++depth) group = doc.addGroup(group);
    return group;
}

void nestedPaths(host::Document& doc) {
    addTrackPieces(doc, kPathChains, 13, [&doc] { return chain(doc); });
}

void nestedEmptyGroups(host::Document& doc) {
    for (int i = 0; i < kEmptyChains; ++i) chain(doc);
}

const Workspace& trackWorkspace() {
    static const Workspace w("plan-100k.json", trackPieces);
    return w;
}

const Workspace& largeNumbersWorkspace() {
    static const Workspace w("plan-large-numbers.json", largeNumbers);
    return w;
}

const Workspace& nestedPathsWorkspace() {
    static const Workspace w("plan-nested-paths.json", nestedPaths);
    return w;
}

const Workspace& nestedEmptyGroupsWorkspace() {
    static const Workspace w("plan-nested-empty-groups.json", nestedEmptyGroups);
    return w;
}

// Runs the program to its exit with its output dropped; the wall time and the peak memory.
bool runProcess(const std::vector<std::string>& args, double& seconds, long& peakKiB) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void measure(benchmark::State& state, const Workspace& w, const std::vector<std::string>& command) {
    long peakKiB = 0;
    for (auto _ : state) {
        double seconds = 0.0;
        if (!runProcess(command, seconds, peakKiB)) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["file_MiB"] = static_cast<double>(w.documentBytes) / (1 << 20);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["peak_per_file"] = static_cast<double>(peakKiB) * 1024.0 / static_cast<double>(w.documentBytes);
}

void player(benchmark::State& state, const Workspace& w, const fs::path& session) {
    measure(state, w,
            {RW_PLAYER_EXE, session.string(), "--open", w.document.string(), "-o", (w.dir / "out").string(),
             "--prefs-root", (w.dir / "preferences").string()});
    std::error_code failed;
    const std::uintmax_t svgBytes = fs::file_size(w.dir / "out" / (session.stem().string() + ".svg"), failed);
    if (!failed) state.counters["svg_per_file"] = static_cast<double>(svgBytes) / static_cast<double>(w.documentBytes);
}

void python(benchmark::State& state, const Workspace& w) {
    measure(state, w,
            {"python3", "-c",
             "import json, sys\n"
             "text = open(sys.argv[1], encoding='utf-8').read()\n"
             "json.dumps(json.loads(text))\n",
             w.document.string()});
}

void BM_PythonJsonLoadsDumps(benchmark::State& state) { python(state, trackWorkspace()); }
void BM_PlayerOpenSaveExport(benchmark::State& state) { player(state, trackWorkspace(), trackWorkspace().session); }
void BM_PythonJsonLoadsDumpsLargeNumbers(benchmark::State& state) { python(state, largeNumbersWorkspace()); }
void BM_PlayerOpenSaveExportLargeNumbers(benchmark::State& state) {
    player(state, largeNumbersWorkspace(), largeNumbersWorkspace().session);
}
void BM_PlayerOpenSaveExportNestedPaths(benchmark::State& state) {
    player(state, nestedPathsWorkspace(), nestedPathsWorkspace().session);
}
void BM_PlayerOpenSaveExportNestedEmptyGroups(benchmark::State& state) {
    player(state, nestedEmptyGroupsWorkspace(), nestedEmptyGroupsWorkspace().session);
}
void BM_PlayerOpenSaveNestedEmptyGroupsWithoutPlan(benchmark::State& state) {
    player(state, nestedEmptyGroupsWorkspace(), nestedEmptyGroupsWorkspace().withoutPlan);
}

BENCHMARK(BM_PythonJsonLoadsDumps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerOpenSaveExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PythonJsonLoadsDumpsLargeNumbers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerOpenSaveExportLargeNumbers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerOpenSaveExportNestedPaths)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerOpenSaveExportNestedEmptyGroups)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerOpenSaveNestedEmptyGroupsWithoutPlan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
