// ReadNumber against the standard and the fastest known readers. The others
// get the same texts with "." as decimal separator, since none of them
// knows regional separators: every regional text (decimal ",", thousands
// ".") has a plain twin with the two separators swapped, which the reader
// under the plain settings takes exactly as it takes the regional one.
//
// The first two sets are small and fixed; the others hold 20000 distinct
// texts each in a shuffled order, so no reader can learn its branches by
// heart. A reader counts a text as read only when it takes the whole text:
// std::from_chars, fast_float and strtod must end at the text's end, which
// is what the "rejected" counter of each run reports.
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "numtext/bit_cast.h"
#include "numtext/numtext.h"
#include "numtext/read_number_detail.h"

namespace {

constexpr numtext::NumberSettingsRecord kRegional{',', '.'};
constexpr numtext::NumberSettingsRecord kPlain{'.', ','};
constexpr std::size_t kDistinctTexts = 20000;

struct Texts {
    std::vector<std::string> regional;  // "," decimal, "." thousands
    std::vector<std::string> plain;     // "." decimal, "," thousands
};

std::string SwapSeparators(std::string s) {
    for (char& c : s) c = c == ',' ? '.' : c == '.' ? ',' : c;
    return s;
}

// std::from_chars and fast_float take no "+" sign, so their twin goes
// without it; ReadNumber keeps it.
void Add(Texts& t, const std::string& regional) {
    t.regional.push_back(regional);
    const std::string plain = SwapSeparators(regional);
    t.plain.push_back(plain.starts_with('+') ? plain.substr(1) : plain);
}

bool Accepts(const std::string& text, numtext::NumberSettingsRecord settings) {
    numtext::NumberSettings = settings;
    try {
        numtext::ReadNumber(text);
        return true;
    } catch (const numtext::ConversionError&) {
        return false;
    }
}

// kDistinctTexts distinct texts from make(rng), each accepted (or each
// rejected) by the reader under both settings, in a shuffled order.
template <typename Make>
Texts DistinctTexts(std::uint64_t seed, bool accepted, Make make) {
    std::mt19937_64 rng(seed);
    std::unordered_set<std::string> seen;
    Texts t;
    while (t.regional.size() < kDistinctTexts) {
        const std::string s = make(rng);
        if (!seen.insert(s).second) continue;
        if (Accepts(s, kRegional) != accepted || Accepts(SwapSeparators(s), kPlain) != accepted) {
            std::fprintf(stderr, "set text \"%s\" is not %s\n", s.c_str(), accepted ? "accepted" : "rejected");
            std::abort();
        }
        Add(t, s);
    }
    // The generators above draw in order; shuffle both lists alike.
    std::vector<std::size_t> order(t.regional.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    Texts shuffled;
    for (std::size_t i : order) {
        shuffled.regional.push_back(t.regional[i]);
        shuffled.plain.push_back(t.plain[i]);
    }
    return shuffled;
}

Texts EntryTexts() {
    const char* samples[] = {"0,25", "-3", "1,5E-2", "0", "10", "0,1", "-2,5", "100", "3,75", "1e3"};
    Texts t;
    for (const char* s : samples) Add(t, s);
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
        Add(t, s);
    }
    return t;
}

std::string Digits(std::mt19937_64& rng, int count) {
    std::string s(static_cast<std::size_t>(count), '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    return s;
}

const char* RandomSign(std::mt19937_64& rng) {
    const unsigned pick = rng() % 8;
    return pick < 4 ? "" : pick < 7 ? "-" : "+";
}

// What a user types into an entry field: an integer of one to six digits,
// then zero to three decimals, with or without a sign.
std::string EntryLikeText(std::mt19937_64& rng) {
    const int integerDigits = 1 + static_cast<int>(rng() % 6);
    std::string integer = std::to_string(rng() % 1000000);
    integer = integer.substr(0, static_cast<std::size_t>(integerDigits));
    const int decimals = static_cast<int>(rng() % 4);
    std::string s = RandomSign(rng);
    s += integer;
    if (decimals > 0) s.append(",").append(Digits(rng, decimals));
    return s;
}

// "%.17g" of a double drawn uniformly from the finite bit patterns, so every
// binary exponent, subnormals included, is equally likely.
std::string SeventeenGText(std::mt19937_64& rng) {
    for (;;) {
        const std::uint64_t bits = rng();
        if (((bits >> 52) & 0x7FF) == 0x7FF) continue;
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", numtext::BitCast<double>(bits));
        return SwapSeparators(buffer);
    }
}

// A number as a spreadsheet or a report shows it: thousands grouped, which
// the reader does not take.
std::string GroupedText(std::mt19937_64& rng) {
    std::string integer = std::to_string(1000 + rng() % 999999000u);
    for (std::size_t at = integer.size(); at > 3;) {
        at -= 3;
        integer.insert(at, ".");
    }
    const int decimals = static_cast<int>(rng() % 3);
    std::string s = RandomSign(rng);
    s += integer;
    if (decimals > 0) s.append(",").append(Digits(rng, decimals));
    return s;
}

// Texts a user gets wrong, of the kinds the reader must turn down.
std::string RejectedText(std::mt19937_64& rng) {
    const std::string a = std::to_string(rng() % 100000);
    const std::string b = Digits(rng, 1 + static_cast<int>(rng() % 3));
    switch (rng() % 10) {
        case 0: return a + "," + b + (rng() % 2 ? " kg" : "m");
        case 1: return a + "," + b + "," + Digits(rng, 1 + static_cast<int>(rng() % 2));
        case 2: return a + " " + Digits(rng, 3);
        case 3: return a + "," + b + (rng() % 2 ? "E" : "e+x");
        case 4: return "0x" + a;
        case 5: return a + "-" + b;
        case 6: return "- " + a + "," + b;
        case 7: return "x" + a;
        case 8: return a + "." + b;  // the plain twin's decimal point
        default: {
            const char* words[] = {"N/A", "Infinity", "abc", "nil", "n. a.", "?", "--", "1e5x", "In", "Nan1"};
            return words[rng() % 10] + std::string(rng() % 2 ? "" : " ") + (rng() % 2 ? a : "");
        }
    }
}

enum SetId { kEntry, kSeventeen, kEntryLike, kSeventeenG, kGrouped, kRejected, kSetCount };

const char* SetName(int which) {
    static const char* names[] = {"entry texts", "17 digits", "entry-like mix", "%.17g whole range",
                                  "thousands separators", "rejected"};
    return names[which];
}

const Texts& Set(int which) {
    static const Texts sets[kSetCount] = {
        EntryTexts(),
        SeventeenDigitTexts(),
        DistinctTexts(1, true, EntryLikeText),
        DistinctTexts(2, true, SeventeenGText),
        DistinctTexts(3, false, GroupedText),
        DistinctTexts(4, false, RejectedText),
    };
    return sets[which];
}

// Runs read(text) -> bool (text taken whole) over the set, cycling.
template <typename Read>
void Run(benchmark::State& state, bool regional, Read read) {
    const int which = static_cast<int>(state.range(0));
    const auto& texts = regional ? Set(which).regional : Set(which).plain;
    std::size_t i = 0;
    std::int64_t rejected = 0;
    for (auto _ : state) {
        rejected += read(texts[i]) ? 0 : 1;
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
    benchmark::DoNotOptimize(rejected);
    state.counters["rejected"] = benchmark::Counter(static_cast<double>(rejected), benchmark::Counter::kAvgIterations);
    state.SetLabel(SetName(which));
}

void BM_ReadNumber(benchmark::State& state) {
    numtext::NumberSettings = kRegional;
    Run(state, true, [](const std::string& text) {
        try {
            benchmark::DoNotOptimize(numtext::ReadNumber(text));
            return true;
        } catch (const numtext::ConversionError& e) {
            benchmark::DoNotOptimize(&e);
            return false;
        }
    });
}

// The same conversion without the exception: what the reader costs up to
// its decision, apart from making and raising the error.
void BM_ReadNumberNoThrow(benchmark::State& state) {
    numtext::NumberSettings = kRegional;
    Run(state, true, [](const std::string& text) {
        double value;
        const bool read = numtext::detail::TryReadNumber(text, value);
        benchmark::DoNotOptimize(value);
        return read;
    });
}

bool FromChars(const std::string& text) {
    double v;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    benchmark::DoNotOptimize(v);
    return ec == std::errc{} && end == text.data() + text.size();
}

void BM_FromChars(benchmark::State& state) { Run(state, false, FromChars); }

// std::from_chars behind ReadNumber's interface, a function of its own
// that returns the value or raises the same ConversionError for a text it
// does not take whole, so that both errors leave through the same frames.
[[gnu::noinline]] double ReadByFromChars(std::string_view text) {
    double v;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) throw numtext::ConversionError(text);
    return v;
}

void BM_FromCharsThrowing(benchmark::State& state) {
    Run(state, false, [](const std::string& text) {
        try {
            benchmark::DoNotOptimize(ReadByFromChars(text));
            return true;
        } catch (const numtext::ConversionError& e) {
            benchmark::DoNotOptimize(&e);
            return false;
        }
    });
}

void BM_FastFloat(benchmark::State& state) {
    Run(state, false, [](const std::string& text) {
        double v;
        const auto [end, ec] = fast_float::from_chars(text.data(), text.data() + text.size(), v);
        benchmark::DoNotOptimize(v);
        return ec == std::errc{} && end == text.data() + text.size();
    });
}

void BM_Strtod(benchmark::State& state) {
    Run(state, false, [](const std::string& text) {
        char* end;
        benchmark::DoNotOptimize(std::strtod(text.c_str(), &end));
        return !text.empty() && end == text.c_str() + text.size();
    });
}

// Registered set by set, so that the readers of one set run right after
// each other and their ratios see the same state of the machine.
void RegisterAll() {
    struct Reader {
        const char* name;
        void (*run)(benchmark::State&);
        bool rejectedSetsOnly;
    };
    const Reader readers[] = {
        {"BM_ReadNumber", BM_ReadNumber, false},
        {"BM_FromChars", BM_FromChars, false},
        {"BM_FastFloat", BM_FastFloat, false},
        {"BM_Strtod", BM_Strtod, false},
        {"BM_ReadNumberNoThrow", BM_ReadNumberNoThrow, false},
        {"BM_FromCharsThrowing", BM_FromCharsThrowing, true},
    };
    for (int which = 0; which < kSetCount; ++which) {
        for (const Reader& reader : readers) {
            if (reader.rejectedSetsOnly && which != kGrouped && which != kRejected) continue;
            benchmark::RegisterBenchmark(reader.name, reader.run)->Arg(which);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
