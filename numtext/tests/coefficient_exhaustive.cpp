// Checks WriteCoefficient against its definition for every one of the 2^32
// float bit patterns (or a range of them), with "," as decimal and "." as
// thousands separator: each text reads back through ReadNumber as its float,
// no text of one digit fewer does, and none holds the thousands separator.
// Two threads share the work; the exit code is non-zero on any failure.
//
//   coefficient_exhaustive [--from=PATTERN] [--to=PATTERN]
//
// checks the patterns from..to-1 (hexadecimal with 0x, else decimal), by
// default 0 .. 2^32-1.

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "numtext/bit_cast.h"
#include "numtext/numtext.h"
#include "numtext/tests/coefficient_check.h"

namespace {

constexpr char kDecimalSeparator = ',';
constexpr char kThousandSeparator = '.';
constexpr std::uint64_t kPatternCount = std::uint64_t{1} << 32;
constexpr std::uint64_t kChunk = std::uint64_t{1} << 16;  // patterns taken by a thread at a time
constexpr std::size_t kFailuresShown = 20;

struct Progress {
    std::uint64_t from = 0;
    std::uint64_t to = kPatternCount;
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> failures{0};
    std::mutex mutex;  // guards shown
    std::vector<std::string> shown;
};

void CheckChunks(Progress& progress) {
    for (;;) {
        const std::uint64_t first = progress.from + progress.next.fetch_add(kChunk);
        if (first >= progress.to) return;
        const std::uint64_t end = first + kChunk < progress.to ? first + kChunk : progress.to;
        for (std::uint64_t pattern = first; pattern < end; ++pattern) {
            const float value = numtext::BitCast<float>(static_cast<std::uint32_t>(pattern));
            std::string failure = numtext::coefficient_check::CheckCoefficient(value);
            if (!failure.empty()) {
                progress.failures.fetch_add(1);
                const std::lock_guard lock(progress.mutex);
                if (progress.shown.size() < kFailuresShown) progress.shown.push_back(std::move(failure));
            }
        }
        progress.checked.fetch_add(end - first);
    }
}

bool ParsePattern(const char* text, std::uint64_t& pattern) {
    char* end = nullptr;
    const bool hex = std::strncmp(text, "0x", 2) == 0 || std::strncmp(text, "0X", 2) == 0;
    pattern = std::strtoull(hex ? text + 2 : text, &end, hex ? 16 : 10);
    return end != text && *end == '\0' && pattern <= kPatternCount;
}

}  // namespace

int main(int argc, char** argv) {
    Progress progress;
    for (int i = 1; i < argc; ++i) {
        const bool from = std::strncmp(argv[i], "--from=", 7) == 0;
        const bool to = std::strncmp(argv[i], "--to=", 5) == 0;
        if ((!from && !to) || !ParsePattern(argv[i] + (from ? 7 : 5), from ? progress.from : progress.to)) {
            std::fprintf(stderr, "usage: %s [--from=PATTERN] [--to=PATTERN]\n", argv[0]);
            return 2;
        }
    }
    if (progress.from > progress.to) progress.to = progress.from;
    const std::uint64_t total = progress.to - progress.from;

    numtext::NumberSettings.DecimalSeparator = kDecimalSeparator;
    numtext::NumberSettings.ThousandSeparator = kThousandSeparator;

    const auto start = std::chrono::steady_clock::now();
    std::thread first(CheckChunks, std::ref(progress));
    std::thread second(CheckChunks, std::ref(progress));

    std::uint64_t reported = 0;
    while (progress.checked.load() < total) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::uint64_t checked = progress.checked.load();
        if (checked - reported >= kPatternCount / 64 || checked == total) {
            reported = checked;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%6.2f%%  %" PRIu64 " checked, %" PRIu64 " failures, %.0f s\n",
                        100.0 * static_cast<double>(checked) / static_cast<double>(total), checked,
                        progress.failures.load(), seconds);
            std::fflush(stdout);
        }
    }
    first.join();
    second.join();

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& failure : progress.shown) std::printf("failure %s\n", failure.c_str());
    std::printf("patterns %#" PRIx64 " .. %#" PRIx64 ": %" PRIu64 " checked, %" PRIu64 " failures, %.0f s\n",
                progress.from, progress.to, progress.checked.load(), progress.failures.load(), seconds);
    return progress.failures.load() == 0 && progress.checked.load() == total ? 0 : 1;
}
