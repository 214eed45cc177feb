#include "numtext/equation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "numtext/bit_cast.h"
#include "numtext/numtext.h"
#include "numtext/tests/coefficient_check.h"
#include "numtext/tests/exact_writer.h"
#include "numtext/tests/separators_fixture.h"

namespace {

using numtext::NumberSettings;
using numtext::NumberSettingsRecord;
using numtext::WriteCoefficient;
using numtext::WriteEquation;
namespace check = numtext::coefficient_check;

constexpr NumberSettingsRecord kComma{',', '.'};
constexpr NumberSettingsRecord kPoint{'.', ','};

using separators_fixture::WithSeparators;

std::uint32_t Bits(float f) { return numtext::BitCast<std::uint32_t>(f); }
float FromBits(std::uint32_t bits) { return numtext::BitCast<float>(bits); }

// What ReadNumber makes of the text under the separators, narrowed.
std::optional<float> ReadUnder(NumberSettingsRecord separators, const std::string& text) {
    const WithSeparators in(separators);
    return check::ReadBack(text);
}

bool ReadsBackAs(NumberSettingsRecord separators, const std::string& text, float value) {
    const std::optional<float> read = ReadUnder(separators, text);
    if (!read) return false;
    if (std::isnan(value)) return std::isnan(*read);
    return value == 0 ? *read == 0 : Bits(*read) == Bits(value);
}

std::string WithDecimal(std::string text, char decimal) {
    for (char& c : text) {
        if (c == ',') c = decimal;
    }
    return text;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kMinNormal = std::numeric_limits<float>::min();
constexpr float kLeastSubnormal = std::numeric_limits<float>::denorm_min();

struct CoefficientCase {
    float value;
    std::string comma;  // the text under "," and "."
};

const std::vector<CoefficientCase> kCoefficientCases = {
    {0.0f, "0"},
    {-0.0f, "0"},
    {1.0f, "1"},
    {-1.0f, "-1"},
    {0.5f, "0,5"},
    {-2.0f, "-2"},
    {100.0f, "100"},
    {0.1f, "0,1"},
    {-0.1f, "-0,1"},
    {0.3f, "0,3"},
    {1 / 3.f, "0,33333334"},
    {2 / 3.f, "0,6666667"},
    {123.456f, "123,456"},
    {1234567.0f, "1234567"},
    // Both 50308,335 and 50308,336 read back; the second is nearer.
    {FromBits(0x47448456), "50308,336"},
    // 2329973,75: 2329973,7 and 2329973,8 both read back and lie equally
    // near; the even one.
    {2329973.75f, "2329973,8"},
    // The upper boundary of the positional form and its neighbours.
    {9999999.0f, "9999999"},
    {1e7f, "1E7"},
    {10000001.0f, "1,0000001E7"},
    {9999999.5f, "1E7"},  // 9999999,5 is no float: the nearest is 10^7
    {16777216.0f, "1,6777216E7"},
    {1.5e8f, "1,5E8"},
    {-3.25e12f, "-3,25E12"},
    {1e10f, "1E10"},
    {1e38f, "1E38"},
    {kMax, "3,4028235E38"},
    {-kMax, "-3,4028235E38"},
    // The lower boundary: 1E-4 as a float lies just below 10^-4, and its
    // digits decide, not the float.
    {1e-4f, "0,0001"},
    {std::nextafter(1e-4f, 0.0f), "9,999999E-5"},
    // 1,0000001E-4 lies 5,3E-12 away, beyond half the float's spacing.
    {std::nextafter(1e-4f, 1.0f), "0,000100000005"},
    {-1.25e-4f, "-0,000125"},
    {2e-5f, "2E-5"},
    {kMinNormal, "1,1754944E-38"},
    {kLeastSubnormal, "1E-45"},
    {2 * kLeastSubnormal, "3E-45"},
    {-kLeastSubnormal, "-1E-45"},
    {kInf, "Inf"},
    {-kInf, "-Inf"},
    {kNan, "NaN"},
    {-kNan, "NaN"},
};

TEST(WriteCoefficient, TableUnderCommaAndPoint) {
    for (const CoefficientCase& c : kCoefficientCases) {
        for (const NumberSettingsRecord separators : {kComma, kPoint}) {
            const std::string expected = WithDecimal(c.comma, separators.DecimalSeparator);
            const std::string text = WriteCoefficient(c.value, separators);
            EXPECT_EQ(text, expected) << "bits " << std::hex << Bits(c.value);
            EXPECT_TRUE(ReadsBackAs(separators, text, c.value)) << text;
        }
    }
}

// Separators that the number syntax has no use for change nothing but the
// separator itself.
TEST(WriteCoefficient, TableUnderPlainOddSeparators) {
    const NumberSettingsRecord plainOdd[] = {{' ', '\''}, {'\'', ' '}, {';', ':'}, {',', '\0'}, {'+', '_'}, {',', ','}};
    for (const CoefficientCase& c : kCoefficientCases) {
        for (const NumberSettingsRecord separators : plainOdd) {
            const std::string text = WriteCoefficient(c.value, separators);
            EXPECT_EQ(text, WithDecimal(c.comma, separators.DecimalSeparator));
            EXPECT_TRUE(ReadsBackAs(separators, text, c.value)) << text;
        }
    }
}

struct OddCase {
    NumberSettingsRecord separators;
    float value;
    std::string expected;
    bool readsBack;  // false where no text can be read back
};

TEST(WriteCoefficient, SeparatorsTheReaderWouldMistake) {
    const std::vector<OddCase> cases = {
        // "E" as the decimal separator: the reader takes its first "E" for
        // the point, so the exponent mark is "e"; after a point the "E"
        // marks the exponent.
        {{'E', '.'}, 1.5f, "1E5", true},
        {{'E', '.'}, 2e-5f, "2e-5", true},
        {{'E', '.'}, 1.5e8f, "1E5E8", true},
        {{'E', '.'}, -0.25f, "-0E25", true},
        // Both marks taken: the separator in front.
        {{'E', 'e'}, 2e-5f, "E2E-4", true},
        {{'e', 'E'}, 3e20f, "e3e21", true},
        // "E" as the thousands separator.
        {{',', 'E'}, 1.5e8f, "1,5e8", true},
        {{',', 'E'}, -2e-5f, "-2e-5", true},
        // A digit as the decimal separator: it stands for the point where
        // it comes first; otherwise in front of the digits.
        {{'5', ','}, 2.5f, "255", true},
        {{'5', ','}, 0.5f, "055", true},
        {{'5', ','}, 5.5f, "555E1", true},
        {{'5', ','}, 15.0f, "155E1", true},
        {{'5', ','}, 2e-5f, "52E-4", true},
        {{'1', '.'}, 1.0f, "11E1", true},
        // NUL ends the text for the reader: no separator at all.
        {{'\0', '.'}, 0.5f, "5E-1", true},
        {{'\0', '.'}, 1.5e8f, "15E7", true},
        {{'\0', '.'}, 100.0f, "100", true},
        // "-" as the thousands separator: small numbers positional.
        {{',', '-'}, 2e-5f, "0,00002", true},
        {{',', '-'}, 1e-20f, "0,00000000000000000001", true},
        // Letters of the words.
        {{',', 'n'}, kInf, "INF", true},
        {{'I', '.'}, -kInf, "-inf", true},
        {{'I', 'n'}, -kInf, "-iNf", true},
        {{'a', 'N'}, kNan, "nAn", true},
        {{'0', '.'}, 0.25f, "025", true},
        // No text reads back: a negative value with "-" as a separator, a
        // digit of the value as the thousands separator, all cases of a
        // word's letter. The usual text then.
        {{',', '-'}, -0.25f, "-0,25", false},
        {{'-', ','}, -0.5f, "-0-5", false},
        {{',', '0'}, 105.0f, "105", false},
        {{'n', 'N'}, kInf, "Inf", false},
    };
    for (const OddCase& c : cases) {
        const std::string text = WriteCoefficient(c.value, c.separators);
        EXPECT_EQ(text, c.expected) << "separators " << int{c.separators.DecimalSeparator} << " "
                                    << int{c.separators.ThousandSeparator};
        EXPECT_EQ(ReadsBackAs(c.separators, text, c.value), c.readsBack) << text;
    }
}

// The n-digit neighbours of a finite non-zero value's exact magnitude, and
// where it lies between them.
struct ExactNeighbours {
    check::SignificantDigits below;  // at most the magnitude
    check::SignificantDigits above;  // the next n-digit decimal up
    bool exact;                      // below is the magnitude itself
    int restAgainstHalf;             // the rest against half a unit: -1, 0, +1
};

ExactNeighbours NeighboursOf(float value, std::size_t n) {
    const numtext::reference::ExactDecimal exact = numtext::reference::ExpandExactly(value);
    std::string digits = exact.integer_digits + exact.fraction_digits;
    const std::size_t first = digits.find_first_not_of('0');
    const int exponent = static_cast<int>(exact.integer_digits.size()) - 1 - static_cast<int>(first);
    digits = digits.substr(first);
    if (digits.size() < n + 1) digits.append(n + 1 - digits.size(), '0');
    const std::string rest = digits.substr(n);
    ExactNeighbours neighbours;
    neighbours.below = {value < 0, digits.substr(0, n), exponent};
    check::SignificantDigits extended = neighbours.below;
    extended.digits += '0';
    neighbours.above = check::CutAbove(extended);
    std::string& belowDigits = neighbours.below.digits;
    while (belowDigits.size() > 1 && belowDigits.back() == '0') belowDigits.pop_back();
    neighbours.exact = rest.find_first_not_of('0') == std::string::npos;
    const bool restZerosAfterFive = rest.find_first_not_of('0', 1) == std::string::npos;
    neighbours.restAgainstHalf = rest[0] < '5' ? -1 : rest[0] > '5' || !restZerosAfterFive ? 1 : 0;
    return neighbours;
}

// The definition on random bit patterns: the text reads back, one digit
// fewer would not, of the two neighbours of that length the text is the
// nearer one that reads back (the even one at the midpoint), and no text
// holds the thousands separator.
TEST(WriteCoefficient, RandomPatternsMeetTheDefinition) {
    std::mt19937 random(20240611);
    constexpr int kPatterns = 300000;
    int failures = 0;
    for (int i = 0; i < kPatterns && failures < 10; ++i) {
        const std::uint32_t bits = random();
        const float value = FromBits(bits);
        for (const NumberSettingsRecord separators : {kComma, kPoint}) {
            const WithSeparators in(separators);
            const std::string failure = check::CheckCoefficient(value);
            if (!failure.empty()) {
                ADD_FAILURE() << failure;
                ++failures;
            }
        }
        if (!std::isfinite(value) || value == 0) continue;

        const std::string text = WriteCoefficient(value, kComma);
        const std::optional<check::SignificantDigits> digits = check::ParseUsualForm(text, ',');
        ASSERT_TRUE(digits.has_value()) << text;
        const ExactNeighbours exact = NeighboursOf(value, digits->digits.size());
        const std::string below = check::UsualForm(exact.below, ',');
        const std::string above = check::UsualForm(exact.above, ',');
        if (exact.exact) {
            EXPECT_EQ(text, below);
            continue;
        }
        ASSERT_TRUE(text == below || text == above) << text << " is neither " << below << " nor " << above;
        const bool belowReads = ReadsBackAs(kComma, below, value);
        const bool aboveReads = ReadsBackAs(kComma, above, value);
        if (belowReads && aboveReads) {
            const bool belowEven = (exact.below.digits.back() - '0') % 2 == 0;
            const bool belowNearer = exact.restAgainstHalf < 0 || (exact.restAgainstHalf == 0 && belowEven);
            EXPECT_EQ(text, belowNearer ? below : above) << "bits " << std::hex << bits;
        }
    }
}

// Separators the reader would mistake, on random patterns: the text reads
// back and holds no thousands separator.
TEST(WriteCoefficient, RandomPatternsReadBackUnderMistakableSeparators) {
    const NumberSettingsRecord mistakable[] = {{'E', '.'}, {'e', 'E'}, {'E', 'e'}, {'5', ','},
                                               {'0', '.'}, {'\0', '.'}, {',', 'E'}, {' ', '\''}};
    std::mt19937 random(77);
    int failures = 0;
    for (int i = 0; i < 100000 && failures < 10; ++i) {
        const float value = FromBits(random());
        for (const NumberSettingsRecord separators : mistakable) {
            const std::string text = WriteCoefficient(value, separators);
            const bool holdsThousand = text.find(separators.ThousandSeparator) != std::string::npos;
            if (holdsThousand || !ReadsBackAs(separators, text, value)) {
                ADD_FAILURE() << std::hex << Bits(value) << " \"" << text << "\" under "
                              << int{separators.DecimalSeparator} << " " << int{separators.ThousandSeparator};
                ++failures;
            }
        }
    }
}

// Every pattern near the boundaries of the two forms and of the range, and
// every power of ten with its neighbours, against the definition.
TEST(WriteCoefficient, NeighboursOfTheBoundariesMeetTheDefinition) {
    std::vector<float> centres = {1e7f, 1e-4f, kMax, kMinNormal, kLeastSubnormal, 16777216.0f, 1.0f};
    for (int e = -45; e <= 38; ++e) centres.push_back(std::strtof(("1e" + std::to_string(e)).c_str(), nullptr));
    for (const NumberSettingsRecord separators : {kComma, kPoint}) {
        const WithSeparators in(separators);
        for (const float centre : centres) {
            const std::uint32_t bits = Bits(centre);
            for (std::uint32_t p = bits > 200 ? bits - 200 : 0; p <= bits + 200 && p < 0x7F800000; ++p) {
                for (const std::uint32_t sign : {0u, 0x80000000u}) {
                    EXPECT_EQ(check::CheckCoefficient(FromBits(p | sign)), "");
                }
            }
        }
    }
}

struct EquationCase {
    float a, b, c;
    std::string comma;
};

TEST(WriteEquation, TableUnderCommaAndPoint) {
    const std::vector<EquationCase> cases = {
        {0.5f, -2, -6, "f(x) = 0,5x² − 2x − 6"},
        {-1, 0, 4, "f(x) = −x² + 4"},
        {1, 1, 1, "f(x) = x² + x + 1"},
        {-1, -1, -1, "f(x) = −x² − x − 1"},
        {0, 0, 0, "f(x) = 0"},
        {-0.0f, -0.0f, -0.0f, "f(x) = 0"},
        {0, -1, 0, "f(x) = −x"},
        {0, 0, -6, "f(x) = −6"},
        {0, 0, 1, "f(x) = 1"},
        {2, 0, 0, "f(x) = 2x²"},
        {-0.5f, 0.1f, 1 / 3.f, "f(x) = −0,5x² + 0,1x + 0,33333334"},
        {1.5e8f, 2e-5f, 0.1f, "f(x) = 1,5E8·x² + 2E-5·x + 0,1"},
        {-1.5e8f, -1e7f, -2e-5f, "f(x) = −1,5E8·x² − 1E7·x − 2E-5"},
        {9999999, 1e-4f, 1e7f, "f(x) = 9999999x² + 0,0001x + 1E7"},
        {kInf, -kInf, kNan, "f(x) = Inf·x² − Inf·x + NaN"},
        {kNan, -kNan, -kInf, "f(x) = NaN·x² + NaN·x − Inf"},
        {-kNan, 0, 0, "f(x) = NaN·x²"},
        {-kInf, 0, 0, "f(x) = −Inf·x²"},
        {kLeastSubnormal, -kMax, 0, "f(x) = 1E-45·x² − 3,4028235E38·x"},
    };
    for (const EquationCase& c : cases) {
        for (const NumberSettingsRecord separators : {kComma, kPoint}) {
            EXPECT_EQ(WriteEquation("f", c.a, c.b, c.c, separators), WithDecimal(c.comma, separators.DecimalSeparator));
        }
    }
}

TEST(WriteEquation, TakesTheNameAndTheOddSeparators) {
    EXPECT_EQ(WriteEquation("g", 1, 0, -1, kComma), "g(x) = x² − 1");
    EXPECT_EQ(WriteEquation("", 0, 2, 0, kComma), "(x) = 2x");
    EXPECT_EQ(WriteEquation("f", 0.5f, 0.25f, 1.5f, {' ', '\''}), "f(x) = 0 5x² + 0 25x + 1 5");
    // A letter as the separator: the coefficient holds a letter, so the
    // dot sets it apart from x.
    EXPECT_EQ(WriteEquation("f", 1.5f, 1.5e8f, 1, {'E', '.'}), "f(x) = 1E5·x² + 1E5E8·x + 1");
    EXPECT_EQ(WriteEquation("f", 1, -1, 1, {'1', '.'}), "f(x) = x² − x + 11E1");
    EXPECT_EQ(WriteEquation("f", kInf, 0, 2.5f, {',', 'n'}), "f(x) = INF·x² + 2,5");
}

// Each magnitude in the equation is WriteCoefficient's text of it.
TEST(WriteEquation, MagnitudesAreTheCoefficientTexts) {
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i) {
        const float a = FromBits(random());
        const float b = FromBits(random());
        const float c = FromBits(random());
        auto term = [](float v, std::string_view power, bool first) {
            if (v == 0) return std::string();
            const bool negative = std::signbit(v) && !std::isnan(v);
            std::string out = first ? (negative ? "−" : "") : (negative ? " − " : " + ");
            const std::string magnitude = WriteCoefficient(std::fabs(v), kComma);
            if (std::fabs(v) == 1 && !power.empty()) return out.append(power);
            out += magnitude;
            if (!power.empty() && magnitude.find_first_of("EIN") != std::string::npos) out += "·";
            return out.append(power);
        };
        std::string expected = "f(x) = ";
        expected += term(a, "x²", true);
        expected += term(b, "x", a == 0);
        expected += term(c, "", a == 0 && b == 0);
        ASSERT_EQ(WriteEquation("f", a, b, c, kComma), expected);
    }
}

}  // namespace
