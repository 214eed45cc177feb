// The window layer's share of a click of 100000 rows: the table into the
// rows store alone, with the curves beside it, and the plot's layout of
// those curves (done once per table and plot size).
#include <benchmark/benchmark.h>

#include "numtext/numtext.h"
#include "table/slope_table.h"
#include "window/calculation.h"
#include "window/curve_data.h"
#include "window/rows_store.h"

namespace {

const table::SlopeInputs kInputs{"1", "2", "-3", "0", "100000", "1"};
constexpr int kRows = 100000;

class StoreOnly final : public table::TableSink {
public:
    explicit StoreOnly(window::RowsStore& store) : sink_(store) {}
    void Header() override { sink_.Header(); }
    void Row(const table::SlopeRow& row) override { sink_.Row(row); }

private:
    window::StoreSink sink_;
};

void BM_TableIntoStore(benchmark::State& state) {
    window::RowsStore store;
    for (auto _ : state) {
        store.Clear();
        StoreOnly sink(store);
        table::FillSlopeTable(kInputs, sink);
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// As the window does it: each table into the buffers of the one before last.
void BM_Calculate(benchmark::State& state) {
    window::RowsStore store;
    curve::Plot plot;
    for (auto _ : state) {
        store.Clear();
        window::Calculation result;
        result.curves = plot.Recycled();
        window::Calculate(kInputs, store, result);
        plot.Show(std::move(result.curves));
        benchmark::DoNotOptimize(plot.Table().RowCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PlotLayout(benchmark::State& state) {
    window::RowsStore store;
    window::Calculation result;
    window::Calculate(kInputs, store, result);
    const curve::Area area{4, 4, 319, 180};
    for (auto _ : state) benchmark::DoNotOptimize(curve::Layout(result.curves, area).lines[0].size());
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_TableIntoStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotLayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
