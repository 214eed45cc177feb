// A click of 100000 rows in the window's layer (MainWindow::Click: read the
// fields, the table into the rows store, the curves, the key points),
// timed with the steady clock, for builds without Google Benchmark: the
// WebAssembly build under Node against the native one (web_bench_click.sh).
//
//   click_timing [clicks]     prints the median and the fastest click in ms
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "window/main_window.h"

int main(int argc, char** argv) {
    const int clicks = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    window::LoadSeparators();
    window::MainWindow model;
    const window::FieldTexts fields{"1", "2", "-3", "0", "100000", "1"};
    std::vector<double> ms;
    for (int i = 0; i < clicks + 2; ++i) {
        model.Clear();
        const auto start = std::chrono::steady_clock::now();
        model.Click(fields);
        const auto end = std::chrono::steady_clock::now();
        if (i >= 2) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());  // two to warm up
    }
    if (model.Rows().Count() != 100001) {
        std::fprintf(stderr, "the click made %zu entries, not 100001\n", model.Rows().Count());
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("click of 100000 rows: median %.2f ms, fastest %.2f ms (%d clicks)\n", ms[ms.size() / 2], ms.front(),
                clicks);
    return 0;
}
