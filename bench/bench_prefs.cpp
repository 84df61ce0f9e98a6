// The preference store on the plug-in's own file: load and save together and apart, and the
// text work alone. The file lies in the system's temporary folder (a disk) or in /dev/shm
// (memory), so the cost of flushing a save to the disk shows apart from the store's own.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hdi/core/Preferences.h"
#include "prefs/PrefsText.h"

namespace {

namespace fs = std::filesystem;
using hdi::core::Preferences;

const std::string kExampleFile =
    "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":1,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"autoVCheck\":true,\n"
    "\t\t\"curvature\":90,\n\t\t\"gauge\":2,\n\t\t\"radius\":30,\n\t\t\"scale\":0.25,\n\t\t\"showAnno\":true,\n"
    "\t\t\"turnout\":6,\n\t\t\"vCheckDue\":\"2024-06-01\",\n\t\t\"vCheckFreq\":7\n\t}\n}";

// A folder of its own holding the example file, removed at the end of the benchmark.
class ExampleFolder {
public:
    explicit ExampleFolder(bool inMemory) {
        const fs::path base =
            inMemory && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "rw-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        std::ofstream(file(), std::ios::binary) << kExampleFile;
    }
    ~ExampleFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string file() const { return (folder_ / "Preferences").string(); }

private:
    fs::path folder_;
};

void labelFolder(benchmark::State& state) { state.SetLabel(state.range(0) ? "/dev/shm" : "temporary folder"); }

void BM_PrefsLoadAndSave(benchmark::State& state) {
    ExampleFolder folder(state.range(0) != 0);
    const std::string file = folder.file();
    for (auto _ : state) {
        Preferences prefs;
        if (!Preferences::load(file, prefs) || !prefs.save(file)) state.SkipWithError("load or save failed");
    }
    labelFolder(state);
}
BENCHMARK(BM_PrefsLoadAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PrefsLoad(benchmark::State& state) {
    ExampleFolder folder(state.range(0) != 0);
    const std::string file = folder.file();
    for (auto _ : state) {
        Preferences prefs;
        if (!Preferences::load(file, prefs)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(prefs);
    }
    labelFolder(state);
}
BENCHMARK(BM_PrefsLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PrefsSave(benchmark::State& state) {
    ExampleFolder folder(state.range(0) != 0);
    const std::string file = folder.file();
    Preferences prefs;
    if (!Preferences::load(file, prefs)) state.SkipWithError("load failed");
    for (auto _ : state)
        if (!prefs.save(file)) state.SkipWithError("save failed");
    labelFolder(state);
}
BENCHMARK(BM_PrefsSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// For comparison: the same text written over the old file in place (truncated and written, no
// flush), as a save that is not atomic would.
void BM_RewriteInPlace(benchmark::State& state) {
    ExampleFolder folder(state.range(0) != 0);
    const std::string file = folder.file();
    for (auto _ : state) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << kExampleFile;
        out.close();
        if (!out) state.SkipWithError("write failed");
    }
    labelFolder(state);
}
BENCHMARK(BM_RewriteInPlace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The store's own work without the file system.
void BM_PrefsTextReadAndWrite(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        const host::PrefsValuePtr tree = host::prefsTreeFromText(kExampleFile);
        host::countPrefsSave(*tree);
        if (!host::writePrefsText(*tree, text)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_PrefsTextReadAndWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
