// A user's large plan through the player as a whole process: railwright-play opens a document of
// 100,000 two-anchor track paths with --open, runs an empty session and writes the plan (its SVG
// and its JSON document), beside python3 reading the same text with json.loads and writing it
// back with json.dumps. Each iteration is one process from start to exit, timed by the wall
// clock; the peak memory of the process is reported against the file's size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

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

// The benchmark's folder with the document, an empty session and the plans.
struct Workspace {
    fs::path dir;
    fs::path document;
    fs::path session;
    std::uintmax_t documentBytes = 0;

    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "rw-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        document = dir / "plan-100k.json";
        session = dir / "plan.session";
        std::ofstream(session) << "# opens, and writes the plan\n";
        makeDocument();
        documentBytes = fs::file_size(document);
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Track pieces as the tools draw them: two corner anchors, a black stroke 0.75 points wide,
    // coordinates as a drag leaves them (no round numbers).
    void makeDocument() const {
        auto& app = host::Application::instance();
        app.reset();
        host::Document& doc = app.newDocument("Large plan");
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> pos(0.0, 20000.0), dir(0.0, 6.283185307179586);
        hdi::core::PathStyle style;
        style.strokeVisible = true;
        style.stroke.width = 0.75;
        style.stroke.color = hdi::core::ArtColor(1.0);
        for (int i = 0; i < kPaths; ++i) {
            const hdi::core::ArtboardPoint a(pos(rng), pos(rng));
            ArtObject* path = doc.addPath(host::cornerAnchors({a, a.move(36.0, hdi::core::Angle(dir(rng)))}));
            doc.setStyle(path, style);
        }
        std::string error;
        if (!host::saveDocumentFile(doc, document, error)) std::abort();
        app.reset();
    }
};

const Workspace& workspace() {
    static const Workspace w;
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

void measure(benchmark::State& state, const std::vector<std::string>& command) {
    const Workspace& w = workspace();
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

void BM_PlayerOpenSaveExport(benchmark::State& state) {
    const Workspace& w = workspace();
    measure(state, {RW_PLAYER_EXE, w.session.string(), "--open", w.document.string(), "-o", (w.dir / "out").string(),
                    "--prefs-root", (w.dir / "preferences").string()});
}

void BM_PythonJsonLoadsDumps(benchmark::State& state) {
    const Workspace& w = workspace();
    measure(state, {"python3", "-c",
                    "import json, sys\n"
                    "text = open(sys.argv[1], encoding='utf-8').read()\n"
                    "json.dumps(json.loads(text))\n",
                    w.document.string()});
}

BENCHMARK(BM_PythonJsonLoadsDumps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlayerOpenSaveExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
