// A 100000-row table as the program makes it (computed into the list's rows
// store) with every row's text made as the list and the copy make it,
// against a loop that computes the same three values per row and formats
// them with snprintf("%.2f").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "table/slope_table.h"
#include "window/calculation.h"
#include "window/rows_store.h"

namespace {

const table::SlopeInputs kInputs{"1", "2", "-3", "0", "100000", "1"};
constexpr int kRows = 100000;

void BM_TableWithTexts(benchmark::State& state) {
    numtext::NumberSettings = {',', '.'};
    window::RowsStore store;
    std::string text;
    for (auto _ : state) {
        store.Clear();
        window::Calculation result;
        window::Calculate(kInputs, store, result);
        for (std::size_t e = 0; e < store.Count(); ++e) {
            text.clear();
            store.AppendText(e, text);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Same x, y and m, computed the same way (without the fault checks), each
// written with snprintf and joined as the table joins them.
void BM_SnprintfBaseline(benchmark::State& state) {
    std::vector<std::string> rows;
    rows.reserve(kRows + 1);
    for (auto _ : state) {
        rows.clear();
        rows.emplace_back(table::kHeader);
        const double a = 1, b = 2, c = -3, h = 0.00001;
        auto fx = [&](double x) { return ((b * x) + ((x * x) * a)) + c; };
        float x = 0;
        do {
            const float y = static_cast<float>(fx(x));
            const float m = static_cast<float>((fx(x + h) - fx(x)) / h);
            char buffer[3][64];
            std::snprintf(buffer[0], sizeof buffer[0], "%.2f", x);
            std::snprintf(buffer[1], sizeof buffer[1], "%.2f", y);
            std::snprintf(buffer[2], sizeof buffer[2], "%.2f", m);
            std::string row = buffer[0];
            row += " | ";
            row += buffer[1];
            row += " | ";
            row += buffer[2];
            rows.push_back(std::move(row));
            x += 1.0f;
        } while (x < 100000.0f);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_TableWithTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnprintfBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
