// Checks WriteNumber against the exact reference writer for every one of the
// 2^32 float bit patterns, with "," as decimal and "." as thousands separator.
// Two threads share the work; the exit code is non-zero on any mismatch.

#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "numtext/bit_cast.h"
#include "numtext/numtext.h"
#include "numtext/tests/exact_writer.h"

namespace {

constexpr char kDecimalSeparator = ',';
constexpr char kThousandSeparator = '.';
// Held in 64 bits because 2^32 itself does not fit in 32: a 32-bit loop counter would wrap to 0
// and never reach the end.
constexpr std::uint64_t kPatternCount = std::uint64_t{1} << 32;
// Must divide kPatternCount evenly: 2^32 / 2^20 gives 4096 whole chunks, so no chunk runs past the
// last pattern and the checked count lands exactly on kPatternCount.
constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;  // patterns taken by a thread at a time
constexpr std::size_t kMismatchesShown = 20;

struct Mismatch {
    std::uint32_t bits;
    std::string fast;
    std::string exact;
};

// Shared by both workers and main, which polls the atomics while the workers run.
struct Progress {
    std::atomic<std::uint64_t> next_chunk{0};
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> mismatches{0};
    std::mutex mutex;  // guards shown
    std::vector<Mismatch> shown;
};

// Run by each worker until the chunks run out.
void CheckChunks(Progress& progress) {
    for (;;) {
        // fetch_add hands back the old index, so no two threads get the same chunk: index 1 starts
        // at pattern 1048576, and index 4096 gives 2^32, which ends the thread.
        const std::uint64_t first = progress.next_chunk.fetch_add(1) * kChunk;
        if (first >= kPatternCount) return;
        for (std::uint64_t pattern = first; pattern < first + kChunk; ++pattern) {
            const auto bits = static_cast<std::uint32_t>(pattern);
            const float value = numtext::BitCast<float>(bits);
            std::string fast = numtext::WriteNumber(value);
            std::string exact =
                numtext::reference::WriteNumberExact(value, kDecimalSeparator, kThousandSeparator);
            if (fast != exact) {
                // Counted outside the cap below, so the total stays right once kMismatchesShown
                // examples are kept.
                progress.mismatches.fetch_add(1);
                const std::lock_guard lock(progress.mutex);
                if (progress.shown.size() < kMismatchesShown) {
                    progress.shown.push_back({bits, std::move(fast), std::move(exact)});
                }
            }
        }
        // Added only after the whole chunk is compared, so a full count means that the work is
        // finished, not merely handed out.
        progress.checked.fetch_add(kChunk);
    }
}

}  // namespace

int main() {
    // Set before the threads start, since WriteNumber reads this shared record in both of them
    // without a lock.
    numtext::NumberSettings.DecimalSeparator = kDecimalSeparator;
    numtext::NumberSettings.ThousandSeparator = kThousandSeparator;

    const auto start = std::chrono::steady_clock::now();
    Progress progress;
    std::thread first(CheckChunks, std::ref(progress));
    std::thread second(CheckChunks, std::ref(progress));

    std::uint64_t reported = 0;
    while (progress.checked.load() < kPatternCount) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::uint64_t checked = progress.checked.load();
        // One line per 1/64 of the work, 67108864 patterns or 64 chunks.
        if (checked - reported >= kPatternCount / 64 || checked == kPatternCount) {
            reported = checked;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%6.2f%%  %" PRIu64 " checked, %" PRIu64 " mismatches, %.0f s\n",
                        100.0 * static_cast<double>(checked) / static_cast<double>(kPatternCount),
                        checked, progress.mismatches.load(), seconds);
            std::fflush(stdout);
        }
    }
    // After both joins nobody else touches shown, so it is read below without the mutex.
    first.join();
    second.join();

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const Mismatch& m : progress.shown) {
        std::printf("mismatch %08" PRIx32 ": WriteNumber \"%s\", reference \"%s\"\n", m.bits,
                    m.fast.c_str(), m.exact.c_str());
    }
    std::printf("%" PRIu64 " patterns checked, %" PRIu64 " mismatches, %.0f s\n",
                progress.checked.load(), progress.mismatches.load(), seconds);
    return progress.mismatches.load() == 0 && progress.checked.load() == kPatternCount ? 0 : 1;
}
