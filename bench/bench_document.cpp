// Document files: opening and saving a document of n two-anchor paths, each beside the JSON
// library's own parse and dump of the same text in the same run, so that the two can be compared;
// and opening n groups side by side beside the same n nested in chains, whose times should differ
// little. What is made is freed outside the timed part.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "BenchDocuments.h"
#include "host/Document.h"
#include "host/DocumentFile.h"

namespace {

// The saved text of the scattered document of n paths, made once for each n.
const std::string& documentText(std::int64_t n) {
    static std::map<std::int64_t, std::string> texts;
    std::string& text = texts[n];
    if (text.empty()) {
        std::string error;
        if (!host::writeDocumentText(bench::scatteredDocument(n), text, error)) std::abort();
    }
    return text;
}

void countBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Opens the text again and again; what is made is freed outside the timed part.
void openRepeatedly(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<host::Document> doc = host::readDocumentText(text, error);
        if (!doc) state.SkipWithError(error.c_str());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    countBytes(state, text.size());
}

void BM_DocumentOpen(benchmark::State& state) { openRepeatedly(state, documentText(state.range(0))); }
BENCHMARK(BM_DocumentOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State& state) {
    const std::string& text = documentText(state.range(0));
    for (auto _ : state) {
        nlohmann::json json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(json);
        state.PauseTiming();
        json = nullptr;
        state.ResumeTiming();
    }
    countBytes(state, text.size());
}
BENCHMARK(BM_JsonParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DocumentSave(benchmark::State& state) {
    const std::string& text = documentText(state.range(0));
    std::string error;
    const std::unique_ptr<host::Document> doc = host::readDocumentText(text, error);
    if (!doc) return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        std::string saved;
        if (!host::writeDocumentText(*doc, saved, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(saved);
        state.PauseTiming();
        saved = std::string();
        state.ResumeTiming();
    }
    countBytes(state, text.size());
}
BENCHMARK(BM_DocumentSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_JsonDump(benchmark::State& state) {
    const std::string& text = documentText(state.range(0));
    const nlohmann::json json = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string dumped = json.dump();
        benchmark::DoNotOptimize(dumped);
        state.PauseTiming();
        dumped = std::string();
        state.ResumeTiming();
    }
    countBytes(state, text.size());
}
BENCHMARK(BM_JsonDump)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The saved text of n empty groups, in chains of the length given: each group of a chain holds
// the next, and the chains lie side by side in the layer (a length of 1 leaves them all flat).
const std::string& groupsText(std::int64_t n, std::int64_t chain) {
    static std::map<std::pair<std::int64_t, std::int64_t>, std::string> texts;
    std::string& text = texts[{n, chain}];
    if (text.empty()) {
        host::Document doc("bench");
        ArtObject* parent = nullptr;
        for (std::int64_t i = 0; i < n; ++i) parent = doc.addGroup(i % chain == 0 ? nullptr : parent);
        std::string error;
        if (!host::writeDocumentText(doc, text, error)) std::abort();
    }
    return text;
}

void BM_DocumentOpenGroups(benchmark::State& state) {
    openRepeatedly(state, groupsText(state.range(0), state.range(1)));
}
BENCHMARK(BM_DocumentOpenGroups)
    ->ArgNames({"groups", "chain"})
    ->Args({100000, 1})
    ->Args({100000, 100})
    ->Args({600000, 1})
    ->Args({600000, 100})
    ->Unit(benchmark::kMillisecond);

// Both ways, as a program that opens a file and saves it again does.
void BM_DocumentOpenAndSave(benchmark::State& state) {
    const std::string& text = documentText(state.range(0));
    for (auto _ : state) {
        std::string error, saved;
        std::unique_ptr<host::Document> doc = host::readDocumentText(text, error);
        if (!doc || !host::writeDocumentText(*doc, saved, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(saved);
        state.PauseTiming();
        doc.reset();
        saved = std::string();
        state.ResumeTiming();
    }
    countBytes(state, text.size());
}
BENCHMARK(BM_DocumentOpenAndSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_JsonParseAndDump(benchmark::State& state) {
    const std::string& text = documentText(state.range(0));
    for (auto _ : state) {
        nlohmann::json json = nlohmann::json::parse(text);
        std::string dumped = json.dump();
        benchmark::DoNotOptimize(dumped);
        state.PauseTiming();
        json = nullptr;
        dumped = std::string();
        state.ResumeTiming();
    }
    countBytes(state, text.size());
}
BENCHMARK(BM_JsonParseAndDump)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
