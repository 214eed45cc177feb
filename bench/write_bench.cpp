// WriteNumber against std::to_chars(fixed, 2) and snprintf("%.2f").
//
// Two sets of inputs: the values a slope table usually shows (x in steps over
// -100..100, y = a*x^2 + b*x + c up to about 10^4, forward-difference slopes),
// and random bit patterns over the whole finite range.

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numtext/bit_cast.h"
#include "numtext/numtext.h"

namespace {

std::vector<float> TableValues() {
    std::vector<float> values;
    const double a = 0.75, b = -2.5, c = 12.125, h = 0.00001;
    auto f = [&](double x) { return a * x * x + b * x + c; };
    for (float x = -100.0f; x < 100.0f; x += 0.1f) {
        values.push_back(x);
        values.push_back(static_cast<float>(f(x)));
        values.push_back(static_cast<float>((f(x + h) - f(x)) / h));
    }
    return values;
}

// The fixed seed gives the same 8192 values on every run, so timings stay comparable. Patterns
// that decode to infinity or NaN are dropped and drawn again.
std::vector<float> FullRangeValues() {
    std::mt19937 random(20240611);
    std::vector<float> values;
    while (values.size() < 8192) {
        const float value = numtext::BitCast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

// Both sets are built on the first call, whichever is asked for. The benchmarks call this before
// their timed loop, so building them is not measured.
const std::vector<float>& Inputs(int set) {
    static const std::vector<float> table = TableValues();
    static const std::vector<float> full = FullRangeValues();
    return set == 0 ? table : full;
}

void SetLabel(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "table" : "full range"); }

void BM_WriteNumber(benchmark::State& state) {
    numtext::NumberSettings = {',', '.'};
    const auto& values = Inputs(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = numtext::WriteNumber(values[i]);
        benchmark::DoNotOptimize(text);
        if (++i == values.size()) i = 0;
    }
    SetLabel(state);
}

void BM_ToCharsFixed2(benchmark::State& state) {
    const auto& values = Inputs(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    // Room for the longest result: the largest float has 39 digits before the point, which with
    // sign, point and two decimals makes 43 characters.
    char buffer[64];
    for (auto _ : state) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, values[i],
                                          std::chars_format::fixed, 2);
        benchmark::DoNotOptimize(result.ptr);
        // Makes the compiler treat the buffer's bytes as read, so that the writes into it are not
        // dropped.
        benchmark::ClobberMemory();
        if (++i == values.size()) i = 0;
    }
    SetLabel(state);
}

// to_chars with the text then put into a std::string, as WriteNumber returns one.
void BM_ToCharsFixed2String(benchmark::State& state) {
    const auto& values = Inputs(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, values[i],
                                          std::chars_format::fixed, 2);
        // to_chars writes no terminating zero, so the text's end comes from result.ptr.
        std::string text(buffer, result.ptr);
        benchmark::DoNotOptimize(text);
        if (++i == values.size()) i = 0;
    }
    SetLabel(state);
}

void BM_Snprintf(benchmark::State& state) {
    const auto& values = Inputs(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        const int length = std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(values[i]));
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
        if (++i == values.size()) i = 0;
    }
    SetLabel(state);
}

// The argument reaches each function as state.range(0): 0 picks the table values, 1 the full
// range.
BENCHMARK(BM_WriteNumber)->Arg(0)->Arg(1);
BENCHMARK(BM_ToCharsFixed2)->Arg(0)->Arg(1);
BENCHMARK(BM_ToCharsFixed2String)->Arg(0)->Arg(1);
BENCHMARK(BM_Snprintf)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
