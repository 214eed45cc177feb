// The list's and the plot's cost, measured through the real window:
//  - one click on "Berechnungen" that appends 100000 rows, end to end (the
//    fields read, the table, the list and the plot updated and repainted),
//    against filling a QListWidget (uniform item sizes) with the same 100000
//    prepared texts in one addItems call;
//  - the same click with 10 million rows already in the list;
//  - Ctrl+End and the repaint of a full page with 10 million rows;
//  - copying 1 million rows to the clipboard;
//  - the list's memory per row, as the growth of resident memory over many clicks;
//  - a selection step, a pointer move, a wheel notch and a drag step on the
//    plot with 10 million rows in the list and a shown table of 100001;
//  - the same pointer, wheel and drag steps with 1, 20 and 100 tables on
//    the plot (the last: ten million rows in the list), by turns.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QListWidget>
#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qt/application.h"
#include "qt/fkurvenblick.h"
#include "window/table_text.h"

namespace {

std::unique_ptr<Tfkurvenblick> mainWindow;

constexpr int kClickRows = 100000;

// x = 0, 1, ..., 99999: the largest table the program builds.
void PrepareWindow() {
    mainWindow = std::make_unique<Tfkurvenblick>();
    mainWindow->e_a->setText("1");
    mainWindow->e_b->setText("2");
    mainWindow->e_c->setText("-3");
    mainWindow->e_x1->setText("0");
    mainWindow->e_x2->setText("100000");
    mainWindow->e_sw->setText("1");
    mainWindow->show();
    QApplication::processEvents();
}

void Click() {
    mainWindow->bberechnungen->click();
    QApplication::processEvents();
}

void Empty() {
    mainWindow->btabloeschen->click();
    QApplication::processEvents();
}

// Clicks until the list holds at least entries entries.
void FillTo(int entries) {
    while (mainWindow->lb_wertetab->count() < entries) mainWindow->bberechnungen->click();
    QApplication::processEvents();
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

void BM_Click100000Rows(benchmark::State& state) {
    const int before = static_cast<int>(state.range(0));
    Empty();
    FillTo(before);
    for (auto _ : state) {
        if (before == 0) {
            // The list emptied, then two tables in it: the timed click finds
            // a table on the plot and the buffers of the one before it, as
            // it does for a user who clicks again.
            state.PauseTiming();
            Empty();
            Click();
            Click();
            state.ResumeTiming();
        }
        // A full list just grows by a few percent over the iterations.
        Click();
    }
    state.counters["entries before"] = before == 0 ? 2 * (kClickRows + 1) : before;
}

void BM_QListWidgetAddItems100000Rows(benchmark::State& state) {
    Empty();
    mainWindow->bberechnungen->click();
    const QStringList rows = mainWindow->lb_wertetab->Rows();
    QListWidget list;
    list.setUniformItemSizes(true);
    list.resize(mainWindow->lb_wertetab->size());
    list.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        QApplication::processEvents();
        state.ResumeTiming();
        list.addItems(rows);
        QApplication::processEvents();
    }
    state.counters["entries"] = list.count();
}

void BM_CtrlEndAndPaintWith10MillionRows(benchmark::State& state) {
    Empty();
    FillTo(10'000'000);
    ListBox* list = mainWindow->lb_wertetab;
    list->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        list->setCurrentRow(0);
        list->viewport()->repaint();
        state.ResumeTiming();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(list, &end);
        list->viewport()->repaint();
    }
    if (list->currentRow() != list->count() - 1) state.SkipWithError("Ctrl+End did not reach the last row");
    state.counters["entries"] = list->count();
}

void BM_Copy1MillionRows(benchmark::State& state) {
    Empty();
    FillTo(1'000'000);
    ListBox* list = mainWindow->lb_wertetab;
    for (auto _ : state) {
        mainWindow->lb_wertetabCopy();
    }
    state.counters["entries"] = list->count();
    state.counters["bytes"] = static_cast<double>(QGuiApplication::clipboard()->text().size());
}

// Exploring the plot with a shown table of 100001 entries and 10 million
// entries in the list, each step from the event to the painted plot: a
// selection step in the list (Down), a pointer move to another row, a wheel
// notch (in and out by turns) and a drag step.
enum class Explore { Selection, Pointer, Wheel, Drag };

// One step of exploring the plot by the pointer: a move to another row, a
// wheel notch (in and out by turns), or a drag step (the first presses).
void PointerStep(Explore kind, int step, CurvePlot* plot, const QPointF& middle) {
    switch (kind) {
    case Explore::Selection:
    case Explore::Pointer: {
        QMouseEvent move(QEvent::MouseMove, middle + QPointF(step % 40 - 20, 0), plot->mapToGlobal(middle), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
        break;
    }
    case Explore::Wheel: {
        QWheelEvent notch(middle, plot->mapToGlobal(middle), QPoint(), QPoint(0, step % 2 == 0 ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot, &notch);
        break;
    }
    case Explore::Drag: {
        if (step == 1) {
            QMouseEvent press(QEvent::MouseButtonPress, middle, plot->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(plot, &press);
        }
        const QPointF to = middle + QPointF(step % 2 == 0 ? 0 : 10, 0);
        QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
        break;
    }
    }
}

// The end of a drag the steps began.
void EndDrag(CurvePlot* plot, const QPointF& middle) {
    QMouseEvent release(QEvent::MouseButtonRelease, middle, plot->mapToGlobal(middle), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(plot, &release);
}

void BM_ExploreStep(benchmark::State& state) {
    const auto kind = static_cast<Explore>(state.range(0));
    if (mainWindow->lb_wertetab->count() < 10'000'000) {
        Empty();
        FillTo(10'000'000);
        Click();  // the shown table: the last click's
    }
    ListBox* list = mainWindow->lb_wertetab;
    CurvePlot* plot = mainWindow->pb_kurve;
    const int last = list->count() - 1;
    list->setFocus();
    list->setCurrentRow(last - kClickRows + 1);
    QApplication::processEvents();
    const QPointF middle(plot->width() / 2.0, plot->height() / 2.0);
    int step = 0;
    for (auto _ : state) {
        ++step;
        switch (kind) {
        case Explore::Selection: {
            if (list->currentRow() >= last) {
                state.PauseTiming();
                list->setCurrentRow(last - kClickRows + 1);
                QApplication::processEvents();
                state.ResumeTiming();
            }
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(list, &down);
            break;
        }
        default:
            PointerStep(kind, step, plot, middle);
            break;
        }
        plot->repaint();
    }
    if (kind == Explore::Drag) EndDrag(plot, middle);
    mainWindow->Model().ResetView();
    state.counters["entries"] = list->count();
    state.counters["shown rows"] = static_cast<double>(mainWindow->Model().PlotTable().RowCount());
}

// Exploring with 1, 20 and 100 tables of 100000 rows in the list (a table
// holds at most 100000 rows, so the list's ten million are 100 tables),
// every one on the plot (each click a parabola shifted up by one more), the
// last shown: pointer moves, wheel notches and drag steps, each from the
// event to the painted plot. The three lists are built by turns, six rounds
// of steps each, so that the machine's load falls on all alike; the
// counters are the medians over the rounds, in milliseconds, and the ratio
// of the pointer's medians to one table's.
void BM_ExploreTables(benchmark::State& state) {
    constexpr std::array kTables{1, 20, 100};
    constexpr int kRounds = 6, kSteps = 40;
    const std::array kKinds{Explore::Pointer, Explore::Wheel, Explore::Drag};
    constexpr std::array kKindNames{"pointer", "wheel", "drag"};
    std::array<std::array<std::vector<double>, kKinds.size()>, kTables.size()> spent;
    CurvePlot* plot = mainWindow->pb_kurve;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (std::size_t n = 0; n < kTables.size(); ++n) {
                Empty();
                for (int t = 0; t < kTables[n]; ++t) {
                    mainWindow->e_c->setText(QString::number(t * 1e9));
                    Click();
                }
                mainWindow->e_c->setText("-3");
                plot->repaint();
                const QPointF middle(plot->width() / 2.0, plot->height() / 2.0);
                for (std::size_t k = 0; k < kKinds.size(); ++k) {
                    for (int step = 1; step <= kSteps; ++step) {
                        const auto start = std::chrono::steady_clock::now();
                        PointerStep(kKinds[k], step, plot, middle);
                        plot->repaint();
                        spent[n][k].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                    }
                    if (kKinds[k] == Explore::Drag) EndDrag(plot, middle);
                    mainWindow->Model().ResetView();
                }
            }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (std::size_t n = 0; n < kTables.size(); ++n)
        for (std::size_t k = 0; k < kKinds.size(); ++k)
            state.counters[std::to_string(kTables[n]) + " " + kKindNames[k] + " ms"] = median(spent[n][k]);
    for (std::size_t n = 1; n < kTables.size(); ++n)
        state.counters["pointer ratio " + std::to_string(kTables[n]) + "/1"] = median(spent[n][0]) / median(spent[0][0]);
    state.counters["entries last"] = mainWindow->lb_wertetab->count();
}

void BM_MemoryPerRow(benchmark::State& state) {
    for (auto _ : state) {
        Empty();
        FillTo(kClickRows + 1);  // the first blocks and the plot's buffers
        const long start = ResidentBytes();
        const int startEntries = mainWindow->lb_wertetab->count();
        FillTo(50 * (kClickRows + 1));
        const long end = ResidentBytes();
        state.counters["bytes per row"] =
            static_cast<double>(end - start) / (mainWindow->lb_wertetab->count() - startEntries);
    }
    Empty();
}

// First, in a process whose heap is still fresh.
BENCHMARK(BM_MemoryPerRow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QListWidgetAddItems100000Rows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Click100000Rows)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Click100000Rows)->Arg(10'000'000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CtrlEndAndPaintWith10MillionRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Copy1MillionRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ExploreStep)
    ->ArgName("selection0_pointer1_wheel2_drag3")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_ExploreTables)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    mainWindow.reset();
    return 0;
}
