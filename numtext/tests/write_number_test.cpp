#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "numtext/bit_cast.h"
#include "numtext/numtext.h"
#include "numtext/tests/exact_writer.h"
#include "numtext/tests/separators_fixture.h"

namespace {

using numtext::WriteNumber;
using numtext::reference::ExpandExactly;
using numtext::reference::WriteNumberExact;

float FromBits(std::uint32_t bits) { return numtext::BitCast<float>(bits); }
std::uint32_t ToBits(float value) { return numtext::BitCast<std::uint32_t>(value); }

struct Separators {
    char decimal;
    char thousand;
};

// Every test sets the separators it needs and leaves the ones before behind.
class WriteNumberTest : public ::testing::Test {
protected:
    separators_fixture::WithSeparators separators_;

    static std::string Write(float value, Separators s) {
        numtext::NumberSettings.DecimalSeparator = s.decimal;
        numtext::NumberSettings.ThousandSeparator = s.thousand;
        return WriteNumber(value);
    }
};

constexpr Separators kCommaDot{',', '.'};
constexpr Separators kDotComma{'.', ','};

// ---------------------------------------------------------------------------
// The worked examples. `stored` is the 32-bit value to 17 significant digits,
// enough to name one double, so it pins the float each literal stands for.

struct WorkedExample {
    const char* decimal;
    float value;
    const char* stored;
    const char* comma_dot;
    const char* dot_comma;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

const WorkedExample kWorkedExamples[] = {
    {"0", 0.0f, "0", "0,00", "0.00"},
    {"-0", -0.0f, "-0", "0,00", "0.00"},
    {"1", 1.0f, "1", "1,00", "1.00"},
    {"0.125", 0.125f, "0.125", "0,13", "0.13"},
    {"0.375", 0.375f, "0.375", "0,38", "0.38"},
    {"0.005", 0.005f, "0.0049999998882412910", "0,00", "0.00"},
    {"0.045", 0.045f, "0.045000001788139343", "0,05", "0.05"},
    {"0.055", 0.055f, "0.054999999701976776", "0,05", "0.05"},
    {"1.005", 1.005f, "1.0049999952316284", "1,01", "1.01"},
    {"2.675", 2.675f, "2.6749999523162842", "2,67", "2.67"},
    {"-0.004", -0.004f, "-0.0040000001899898052", "0,00", "0.00"},
    {"-0.006", -0.006f, "-0.0060000000521540642", "-0,01", "-0.01"},
    {"999.995", 999.995f, "999.99499511718750", "999,99", "999.99"},
    {"9.999995", 9.999995f, "9.9999952316284180", "10,00", "10.00"},
    {"1234.5", 1234.5f, "1234.5", "1.234,50", "1,234.50"},
    {"-1234567.891", -1234567.891f, "-1234567.875", "-1.234.567,88", "-1,234,567.88"},
    {"16777216", 16777216.0f, "16777216", "16.777.216,00", "16,777,216.00"},
    {"17179869184", 17179869184.0f, "17179869184", "17.179.869.180,00", "17,179,869,180.00"},
    {"10^19", 1e19f, "9999999980506447872", "9.999.999.981.000.000.000,00",
     "9,999,999,981,000,000,000.00"},
    {"largest finite", FLT_MAX, "3.4028234663852886e38",
     "340.282.346.600.000.000.000.000.000.000.000.000.000,00",
     "340,282,346,600,000,000,000,000,000,000,000,000,000.00"},
    {"+infinity", kInf, "inf", "+Inf", "+Inf"},
    {"-infinity", -kInf, "-inf", "-Inf", "-Inf"},
};

TEST_F(WriteNumberTest, WorkedExamples) {
    for (const WorkedExample& example : kWorkedExamples) {
        SCOPED_TRACE(example.decimal);
        EXPECT_EQ(static_cast<double>(example.value), std::strtod(example.stored, nullptr));
        EXPECT_EQ(std::signbit(example.value), example.stored[0] == '-');
        EXPECT_EQ(Write(example.value, kCommaDot), example.comma_dot);
        EXPECT_EQ(Write(example.value, kDotComma), example.dot_comma);
        EXPECT_EQ(WriteNumberExact(example.value, ',', '.'), example.comma_dot);
        EXPECT_EQ(WriteNumberExact(example.value, '.', ','), example.dot_comma);
    }
}

// ---------------------------------------------------------------------------
// Edge cases, each with the separators it is about.

struct EdgeCase {
    const char* what;
    float value;
    Separators separators;
    const char* text;
};

const EdgeCase kEdgeCases[] = {
    {"grouping off", 1234.5f, {',', '\0'}, "1234,50"},
    {"grouping off, negative", -1234567.891f, {',', '\0'}, "-1234567,88"},
    {"grouping off, 39 digits", FLT_MAX, {'.', '\0'}, "340282346600000000000000000000000000000.00"},
    {"equal separators", 1234.5f, {'.', '.'}, "1.234.50"},
    {"-0", -0.0f, kCommaDot, "0,00"},
    {"-0.004", -0.004f, kCommaDot, "0,00"},
    {"-0.005 (stored just below)", -0.005f, kCommaDot, "0,00"},
    {"-0.006 keeps its sign", -0.006f, kCommaDot, "-0,01"},
    {"smallest subnormal", FromBits(0x00000001), kCommaDot, "0,00"},
    {"negative smallest subnormal", FromBits(0x80000001), kCommaDot, "0,00"},
    {"-0 with a space for thousands", -0.0f, {'.', ' '}, "0.00"},
    {"-123: no separator after the sign", -123.0f, kCommaDot, "-123,00"},
    {"-1234", -1234.0f, kCommaDot, "-1.234,00"},
    {"-123456", -123456.0f, kCommaDot, "-123.456,00"},
    {"123456", 123456.0f, kCommaDot, "123.456,00"},
    {"1000", 1000.0f, kCommaDot, "1.000,00"},
    {"999", 999.0f, kCommaDot, "999,00"},
    {"17179869184: ten significant digits", 17179869184.0f, kCommaDot, "17.179.869.180,00"},
    {"largest finite", FLT_MAX, kCommaDot, "340.282.346.600.000.000.000.000.000.000.000.000.000,00"},
    // 999.9990234375: the first dropped digit 9 carries into a new thousands group.
    {"999.999 carries to 1000", 999.999f, kCommaDot, "1.000,00"},
    // 0.005000000353902578: K = 0 and the first dropped digit is 5, so D becomes 1.
    {"just above 0.005", FromBits(0x3BA3D70B), kCommaDot, "0,01"},
    // 0.0010000000474974513: K = 0, first dropped digit 1.
    {"0.001", 0.001f, kCommaDot, "0,00"},
    // 0.104997999966144561767578125: the ten digits 1049979999|66... round up
    // and carry, D shrinks to 104998, and its dropped tail 4998 is 4, 9, an 8
    // and one last digit, so the hundredths round up.
    {"carry at the tenth digit brings the tail rule in", FromBits(0x3DD70931), kCommaDot, "0,11"},
    // With a digit as decimal separator, the sign test of a zero still looks at
    // characters: "-0505" consists of 0 and the separator 5 only.
    {"sign of a zero is a test on characters", -0.05f, {'5', '.'}, "0505"},
    {"same value, ordinary separator", -0.05f, kCommaDot, "-0,05"},
    // The grouping counts from where the decimal separator was put, even when
    // another character equals it.
    {"decimal separator that is a digit", 1234.5f, {'1', '.'}, "1.234150"},
};

TEST_F(WriteNumberTest, EdgeCases) {
    for (const EdgeCase& edge : kEdgeCases) {
        SCOPED_TRACE(edge.what);
        EXPECT_EQ(Write(edge.value, edge.separators), edge.text);
        EXPECT_EQ(WriteNumberExact(edge.value, edge.separators.decimal, edge.separators.thousand),
                  edge.text);
    }
}

TEST_F(WriteNumberTest, InfinityAndNaNIgnoreSeparatorsAndSign) {
    const Separators all_separators[] = {kCommaDot, kDotComma, {'.', '\0'}, {'+', '-'}, {'I', 'n'}, {' ', ' '}};
    const std::uint32_t nans[] = {0x7FC00000, 0xFFC00000, 0x7F800001, 0xFF800001, 0x7FFFFFFF, 0xFFFFFFFF};
    for (const Separators s : all_separators) {
        SCOPED_TRACE(std::string("separators '") + s.decimal + "' '" + s.thousand + "'");
        EXPECT_EQ(Write(kInf, s), "+Inf");
        EXPECT_EQ(Write(-kInf, s), "-Inf");
        for (const std::uint32_t nan : nans) EXPECT_EQ(Write(FromBits(nan), s), "Nan") << std::hex << nan;
    }
}

TEST_F(WriteNumberTest, ReadsTheSeparatorsAtEveryCall) {
    const float value = -1234567.891f;
    EXPECT_EQ(Write(value, kCommaDot), "-1.234.567,88");
    numtext::NumberSettings.ThousandSeparator = ' ';
    EXPECT_EQ(WriteNumber(value), "-1 234 567,88");
    numtext::NumberSettings.DecimalSeparator = '.';
    EXPECT_EQ(WriteNumber(value), "-1 234 567.88");
    numtext::NumberSettings.ThousandSeparator = '\0';
    EXPECT_EQ(WriteNumber(value), "-1234567.88");
    numtext::NumberSettings.ThousandSeparator = '\'';
    EXPECT_EQ(WriteNumber(value), "-1'234'567.88");
}

TEST_F(WriteNumberTest, GivenSeparatorsWinOverTheRecord) {
    // The form with separators never looks at NumberSettings; the longest
    // texts fill the buffer of WriteNumberTo exactly.
    numtext::NumberSettings = {'x', 'y'};
    const float values[] = {-1234567.891f, 0.125f, -0.004f, -FLT_MAX, FLT_MAX, 1e19f,
                            std::numeric_limits<float>::infinity(), std::nanf("")};
    const Separators pairs[] = {kCommaDot, {'.', ','}, {',', ' '}, {'.', '\0'}, {'.', '.'}};
    for (const Separators s : pairs) {
        for (const float v : values) {
            const std::string expected = Write(v, s);
            numtext::NumberSettings = {'x', 'y'};
            EXPECT_EQ(WriteNumber(v, {s.decimal, s.thousand}), expected) << v;
            char buffer[numtext::kMaxNumberTextLength];
            const std::size_t length = numtext::WriteNumberTo(v, {s.decimal, s.thousand}, buffer);
            EXPECT_EQ(std::string(buffer, length), expected) << v;
        }
    }
    EXPECT_EQ(WriteNumber(-FLT_MAX, {',', '.'}).size(), numtext::kMaxNumberTextLength);
}

// ---------------------------------------------------------------------------
// The reference's exact expansion against the C library's, which prints a
// double's exact value when asked for enough digits.

std::string PrintedExactly(float value) {
    char buffer[256];
    const int length = std::snprintf(buffer, sizeof buffer, "%.149f", std::fabs(static_cast<double>(value)));
    std::string text(buffer, static_cast<std::size_t>(length));
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string Joined(const numtext::reference::ExactDecimal& exact) {
    std::string text = exact.integer_digits.empty() ? "0" : exact.integer_digits;
    if (!exact.fraction_digits.empty()) text += "." + exact.fraction_digits;
    return text;
}

TEST(ExactWriterTest, ExpansionIsExact) {
    std::vector<std::uint32_t> patterns = {0x00000000, 0x00000001, 0x007FFFFF, 0x00800000, 0x3F800000,
                                           0x3DCCCCCD, 0x7F7FFFFF, 0x80000001, 0xFF7FFFFF};
    for (std::uint64_t bits = 12345; bits < (std::uint64_t{1} << 32); bits += 104729) {
        patterns.push_back(static_cast<std::uint32_t>(bits));
    }
    for (const std::uint32_t bits : patterns) {
        const float value = FromBits(bits);
        if (!std::isfinite(value)) continue;
        EXPECT_EQ(Joined(ExpandExactly(value)), PrintedExactly(value)) << std::hex << bits;
    }
    EXPECT_EQ(Joined(ExpandExactly(0.1f)), "0.100000001490116119384765625");
}

// ---------------------------------------------------------------------------
// WriteNumber against the reference on a spread of bit patterns.

void AddWithNeighbours(std::vector<std::uint32_t>& patterns, std::uint32_t centre, int radius) {
    for (int offset = -radius; offset <= radius; ++offset) {
        const std::uint32_t bits = centre + static_cast<std::uint32_t>(offset);
        patterns.push_back(bits);
        patterns.push_back(bits ^ 0x80000000u);
    }
}

std::uint32_t NearestFloatBits(const char* text) { return ToBits(std::strtof(text, nullptr)); }

std::vector<std::uint32_t> SpreadOfPatterns() {
    std::vector<std::uint32_t> patterns;

    // A stride through all patterns; odd, so the low bits vary too.
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 21467) {
        patterns.push_back(static_cast<std::uint32_t>(bits));
    }

    // Around every power of ten, where the digit count changes and ten digits
    // of nines can carry.
    for (int exponent = -45; exponent <= 38; ++exponent) {
        const std::string text = "1e" + std::to_string(exponent);
        AddWithNeighbours(patterns, NearestFloatBits(text.c_str()), 64);
    }

    // Around the halves of the second decimal, x.xx5, where the dropped tail is
    // 4 9...9 or 5 0...0: every one up to 200, then thinning out to 10^7.
    char text[64];
    for (std::uint64_t hundredths = 0; hundredths < 20000; ++hundredths) {
        std::snprintf(text, sizeof text, "%" PRIu64 ".%02" PRIu64 "5", hundredths / 100, hundredths % 100);
        AddWithNeighbours(patterns, NearestFloatBits(text), 2);
    }
    for (double hundredths = 20000; hundredths < 1e9; hundredths *= 1.0005) {
        const auto h = static_cast<std::uint64_t>(hundredths);
        std::snprintf(text, sizeof text, "%" PRIu64 ".%02" PRIu64 "5", h / 100, h % 100);
        AddWithNeighbours(patterns, NearestFloatBits(text), 2);
    }

    // Values with exactly eleven significant digits, whose last digit is a 5:
    // the ties of the cut to ten digits. m * 2^-(11-p) with p digits before the
    // point has 11 - p decimals.
    for (int p = -2; p <= 10; ++p) {
        const int decimals = 11 - p;
        const double low = std::pow(10.0, p - 1), high = std::pow(10.0, p);
        const double scale = std::ldexp(1.0, decimals);
        const auto first = static_cast<std::uint64_t>(std::ceil(low * scale));
        const auto last = static_cast<std::uint64_t>(std::floor(high * scale));
        const std::uint64_t step = (last - first) / 4000 + 1;
        for (std::uint64_t m = first | 1; m < last; m += 2 * step) {
            const float value = static_cast<float>(std::ldexp(static_cast<double>(m), -decimals));
            if (static_cast<double>(value) == std::ldexp(static_cast<double>(m), -decimals)) {
                AddWithNeighbours(patterns, ToBits(value), 1);
            }
        }
    }
    return patterns;
}

TEST_F(WriteNumberTest, AgreesWithReferenceOnSpreadOfPatterns) {
    const std::vector<std::uint32_t> patterns = SpreadOfPatterns();
    ASSERT_GT(patterns.size(), 400000u);

    const Separators everyday[] = {kCommaDot, kDotComma, {'.', '\0'}, {',', ','}, {'.', ' '}};
    // Separators that collide with the characters of the text itself.
    const Separators unusual[] = {{'0', '5'}, {'-', '-'}, {'E', '+'}, {'\0', '.'}};

    int mismatches = 0;
    auto check = [&](std::uint32_t bits, Separators s) {
        const float value = FromBits(bits);
        const std::string fast = Write(value, s);
        const std::string exact = WriteNumberExact(value, s.decimal, s.thousand);
        if (fast != exact && ++mismatches <= 10) {
            ADD_FAILURE() << std::hex << bits << " with '" << s.decimal << "' '" << s.thousand
                          << "': WriteNumber \"" << fast << "\", reference \"" << exact << "\"";
        }
    };
    for (const Separators s : everyday) {
        for (const std::uint32_t bits : patterns) check(bits, s);
    }
    for (const Separators s : unusual) {
        for (std::size_t i = 0; i < patterns.size(); i += 7) check(patterns[i], s);
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
