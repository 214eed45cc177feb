// ReadNumber against the standard and the fastest known readers. The others
// get the same texts with "." as decimal separator, since none of them
// knows regional separators.
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <charconv>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numtext/numtext.h"

namespace {

struct Texts {
    std::vector<std::string> regional;  // "," decimal
    std::vector<std::string> plain;     // "." decimal
};

Texts EntryTexts() {
    const char* samples[] = {"0,25", "-3", "1,5E-2", "0", "10", "0,1", "-2,5", "100", "3,75", "1e3"};
    Texts t;
    for (const char* s : samples) {
        t.regional.emplace_back(s);
        std::string p(s);
        for (char& c : p) c = c == ',' ? '.' : c;
        t.plain.push_back(p);
    }
    return t;
}

Texts SeventeenDigitTexts() {
    std::mt19937_64 rng(42);
    Texts t;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t digits = 10000000000000000u + rng() % 90000000000000000u;
        const int exponent = static_cast<int>(rng() % 60) - 30;
        std::string s = std::to_string(digits);
        s.insert(1, ",");
        s += "e" + std::to_string(exponent);
        t.regional.push_back(s);
        for (char& c : s) c = c == ',' ? '.' : c;
        t.plain.push_back(s);
    }
    return t;
}

const Texts& Set(int which) {
    static const Texts entry = EntryTexts();
    static const Texts random17 = SeventeenDigitTexts();
    return which == 0 ? entry : random17;
}

void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "entry texts" : "17 digits"); }

void BM_ReadNumber(benchmark::State& state) {
    numtext::NumberSettings = {',', '.'};
    const auto& texts = Set(static_cast<int>(state.range(0))).regional;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(numtext::ReadNumber(texts[i]));
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
    Label(state);
}

void BM_FromChars(benchmark::State& state) {
    const auto& texts = Set(static_cast<int>(state.range(0))).plain;
    std::size_t i = 0;
    for (auto _ : state) {
        double v;
        std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), v);
        benchmark::DoNotOptimize(v);
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
    Label(state);
}

void BM_FastFloat(benchmark::State& state) {
    const auto& texts = Set(static_cast<int>(state.range(0))).plain;
    std::size_t i = 0;
    for (auto _ : state) {
        double v;
        fast_float::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), v);
        benchmark::DoNotOptimize(v);
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
    Label(state);
}

void BM_Strtod(benchmark::State& state) {
    const auto& texts = Set(static_cast<int>(state.range(0))).plain;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtod(texts[i].c_str(), nullptr));
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
    Label(state);
}

BENCHMARK(BM_ReadNumber)->Arg(0)->Arg(1);
BENCHMARK(BM_FromChars)->Arg(0)->Arg(1);
BENCHMARK(BM_FastFloat)->Arg(0)->Arg(1);
BENCHMARK(BM_Strtod)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
