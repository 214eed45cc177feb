// One click on "Berechnungen" that appends 100000 rows, end to end (reading
// the fields, the table, the list and its repaint), against filling the same
// list with the same rows, prepared beforehand, in one call.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>

#include <memory>

#include "app/application.h"
#include "app/fkurvenblick.h"

namespace {

std::unique_ptr<Tfkurvenblick> window;

// x = 0, 1, ..., 99999: the largest table the program builds.
void PrepareWindow() {
    window = std::make_unique<Tfkurvenblick>();
    window->e_a->setText("1");
    window->e_b->setText("2");
    window->e_c->setText("-3");
    window->e_x1->setText("0");
    window->e_x2->setText("100000");
    window->e_sw->setText("1");
    window->show();
    QApplication::processEvents();
}

void Empty(ListBox* list) {
    list->clear();
    QApplication::processEvents();
}

void BM_ClickAppending100000Rows(benchmark::State& state) {
    ListBox* list = window->lb_wertetab;
    for (auto _ : state) {
        state.PauseTiming();
        Empty(list);
        state.ResumeTiming();
        window->bberechnungen->click();
        QApplication::processEvents();
    }
    if (list->count() != 100001) state.SkipWithError("the click did not append 100001 entries");
    state.counters["entries"] = list->count();
}

void BM_FillListWithPreparedRows(benchmark::State& state) {
    ListBox* list = window->lb_wertetab;
    Empty(list);
    window->bberechnungen->click();
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    for (auto _ : state) {
        state.PauseTiming();
        Empty(list);
        state.ResumeTiming();
        list->addItems(rows);
        QApplication::processEvents();
    }
    state.counters["entries"] = list->count();
}

BENCHMARK(BM_ClickAppending100000Rows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FillListWithPreparedRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application::SwitchOffQtScaling();
    Application application(argc, argv);
    application.Initialise();
    PrepareWindow();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.reset();
    return 0;
}
