// How long a word file takes to import, whole and in its longest single step (what a frame
// of the game waits for when the file was dropped onto the window): a dictionary shaped like
// Debian's Russian hunspell one (146,000 lines of `word/FLAGS`, 3.5 MB) and a 2 MB file of
// one line. Run by hand: build/ci/keystrike_bench --benchmark_filter=Import.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "words/player_word_lists.hpp"

namespace fs = std::filesystem;

namespace {

std::string RussianDictionary() {
    const std::string alphabet = "абвгдежзийклмнопрстуфхцчшщъыьэюя";
    std::string text = "146000\n";
    for (int i = 0; i < 146'000; ++i) {
        std::string word = "пере";
        for (int n = i * 7919 + 1; n > 0; n /= 32) word += alphabet.substr(2 * (n % 32), 2);
        text += word + "ость/LMNOP\n";
    }
    return text;
}

void Import(benchmark::State& state, const std::string& text) {
    const fs::path dir =
        fs::temp_directory_path() / ("keystrike-import-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "list.txt").string();
    std::ofstream(file, std::ios::binary) << text;
    double longestStep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "data");
        state.ResumeTiming();
        player_word_lists::ImportJob job((dir / "data").string(), file, "", "", "rus");
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            done = job.Step();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            longestStep = std::max(longestStep, took.count());
        }
        benchmark::DoNotOptimize(job.result().read.words.size());
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["longest_step_ms"] = longestStep;
    fs::remove_all(dir);
}

void ImportRussianDictionary(benchmark::State& state) { Import(state, RussianDictionary()); }
void ImportOneLineOf2MB(benchmark::State& state) {
    Import(state, std::string(2 * 1024 * 1024, 'a'));
}

// Reading back every list of the folder, as the word-lists page does when it is built: one
// list of the Russian dictionary's size.
void ReadBackTheImportedList(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("keystrike-readback-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "list.txt").string();
    std::ofstream(file, std::ios::binary) << RussianDictionary();
    const std::string data = (dir / "data").string();
    player_word_lists::Import(data, file, "", "", "rus");
    for (auto _ : state) benchmark::DoNotOptimize(player_word_lists::All(data).size());
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(ReadBackTheImportedList)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportRussianDictionary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImportOneLineOf2MB)->Unit(benchmark::kMillisecond)->Iterations(3);
