// Saving a list of 10 million rows (100 clicks of 100000 rows) through the
// safe save, as CSV and as text: the time, and how far the resident memory
// grows above what the list itself holds. Also the time of the formatting
// alone, into an output that drops the bytes.
//
//   save_bench [folder]     (default: the system's temporary folder)

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "numtext/numtext.h"
#include "table/slope_table.h"
#include "window/rows_store.h"
#include "window/table_export.h"

namespace {

// A figure of /proc/self/status in kB, such as VmRSS or VmHWM.
long StatusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

// Lets VmHWM start again from the resident memory of now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class Discard final : public window::Output {
public:
    void Write(std::string_view bytes) override { total += bytes.size(); }
    std::size_t total = 0;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
    numtext::NumberSettings = {',', '.'};
    window::RowsStore rows;
    for (int click = 0; click < 100; ++click) {
        window::StoreSink sink(rows);
        // x from -50000 + click in steps of 1: y reaches 2.5e9, written with 13 digits.
        const int from = -50000 + click;
        table::FillSlopeTable({"1", "-2,5", std::to_string(click), std::to_string(from), std::to_string(from + 100000), "1"},
                              sink);
    }
    std::printf("%zu entries, the store holds %.1f MB\n", rows.Count(), rows.MemoryBytes() / 1e6);

    for (const auto format : {table_export::Format::Csv, table_export::Format::Text}) {
        const char* name = format == table_export::Format::Csv ? "CSV" : "text";
        Discard discard;
        auto start = std::chrono::steady_clock::now();
        table_export::Write(format, rows, ',', discard);
        std::printf("%-4s formatting alone: %.2f s for %.1f MB\n", name, SecondsSince(start), discard.total / 1e6);

        const std::string path = (folder / (std::string("kurvenblick-save-bench.") + name)).string();
        const long before = StatusKilobytes("VmRSS");
        ResetPeak();
        start = std::chrono::steady_clock::now();
        table_export::Save(path, format, rows, ',');
        const double seconds = SecondsSince(start);
        const long peak = StatusKilobytes("VmHWM");
        std::printf("%-4s saved (written, flushed to disk, renamed): %.2f s, %.1f MB; resident memory grew by %.1f MB\n",
                    name, seconds, std::filesystem::file_size(path) / 1e6, (peak - before) / 1024.0);
        std::filesystem::remove(path);
    }
    return 0;
}
