#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "numtext/bit_cast.h"
#include "numtext/numtext.h"
#include "numtext/read_number_detail.h"
#include "numtext/tests/separators_fixture.h"

namespace {

using numtext::ConversionError;
using numtext::NumberSettings;
using numtext::ReadNumber;

std::uint64_t Bits(double d) { return numtext::BitCast<std::uint64_t>(d); }

// The standard library's reading of a text in C syntax, correctly rounded:
// from_chars where the library has it for doubles, else strtod (the
// browser build's C library rounds correctly too). False where the value
// lies beyond the range of a double, above it or below its least
// subnormal; a subnormal result (for which strtod says ERANGE too) counts.
bool StandardRead(const std::string& text, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
#else
    errno = 0;
    value = std::strtod(text.c_str(), nullptr);
    return errno != ERANGE || (value != 0 && std::isfinite(value));
#endif
}

using separators_fixture::WithSeparators;

// Returns the bits read, or nullopt when the text is rejected; a rejection
// must carry the message that quotes the text whole.
std::optional<std::uint64_t> Read(const std::string& text) {
    try {
        return Bits(ReadNumber(text));
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), "\"" + text + "\" is an invalid float");
        EXPECT_STREQ(e.what(), e.message().c_str());
        return std::nullopt;
    }
}

// The bits that the full procedure alone reads, or nullopt when it rejects
// the text.
std::optional<std::uint64_t> ReadByProcedure(const std::string& text) {
    try {
        return Bits(numtext::detail::ReadNumberByProcedure(text));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

constexpr std::uint64_t kNegativeZero = 0x8000000000000000u;
constexpr std::uint64_t kPlusInfinity = 0x7FF0000000000000u;
constexpr std::uint64_t kMinusInfinity = 0xFFF0000000000000u;
constexpr std::uint64_t kNan = 0xFFF8000000000000u;

struct Case {
    std::string text;
    std::optional<std::uint64_t> commaDecimal;  // "," decimal, "." thousands
    std::optional<std::uint64_t> pointDecimal;  // "." decimal, "," thousands
};

std::optional<std::uint64_t> V(double d) { return Bits(d); }
const std::optional<std::uint64_t> kError;

TEST(ReadNumber, AcceptsAndRejectsUnderBothSeparatorPairs) {
    const Case cases[] = {
        {"1,5", V(1.5), kError},
        {"1.5", kError, V(1.5)},
        {"-2,25", V(-2.25), kError},
        {"+3", V(3), V(3)},
        {" 4,5 ", V(4.5), kError},
        {"1.234", kError, V(1.234)},
        {"1,234", V(1.234), kError},
        {"1.234,5", kError, kError},
        {"1,2,3", kError, kError},
        {"00012,500", V(12.5), kError},
        {"0,1", 0x3FB999999999999Au, kError},
        {"1,5E-2", V(0.015), kError},
        {"1e3", V(1000), V(1000)},
        {"1E+", V(1), V(1)},
        {"1e-", V(1), V(1)},
        {"1E", kError, kError},
        {"E5", V(0), V(0)},
        {"e", kError, kError},
        {",", V(0), kError},
        {".", kError, V(0)},
        {"-,", kNegativeZero, kError},
        {",5", V(0.5), kError},
        {".5", kError, V(0.5)},
        {"1,", V(1), kError},
        {"", kError, kError},
        {"   ", kError, kError},
        {"\t7\n", V(7), V(7)},
        {"abc", kError, kError},
        {"- 5", kError, kError},
        {"5-", kError, kError},
        {"0x10", kError, kError},
        {"1 000", kError, kError},
        {"Inf", kPlusInfinity, kPlusInfinity},
        {"-inf", kMinusInfinity, kMinusInfinity},
        {"NaN", kNan, kNan},
        {"+nan", kNan, kNan},
        {"-NAN", kNan, kNan},
        {"Infinity", kError, kError},
        {"1e400", kPlusInfinity, kPlusInfinity},
        {"-1e-400", kNegativeZero, kNegativeZero},
        {"12345678901234567890", V(12345678901234567168.0), V(12345678901234567168.0)},
        {"1E126", 0x5A17A2ECC414A040u, 0x5A17A2ECC414A040u},
        {std::string("1,5\0xyz", 7), V(1.5), kError},
        {"+", kError, kError},
        {"-", kError, kError},
        {"In", kError, kError},
        {"N/A", kError, kError},
        {"-E5", kNegativeZero, kNegativeZero},
        {"0e999999999", V(0), V(0)},
        {"1e99999999999", kPlusInfinity, kPlusInfinity},
        {"1e-99999999999", V(0), V(0)},
        {"1\xC2\xA0", kError, kError},  // a no-break space is no blank
        // Near misses of texts turned down early: a blank, a NUL or a sign
        // where the number stops can still end an accepted text.
        {"12345678,5 \t", V(12345678.5), kError},
        {"12,5E+ ", V(12.5), kError},
        {std::string("7e2\0z", 5), V(700), V(700)},
        {std::string("1234567,5\0,5", 12), V(1234567.5), kError},
        {"1,5 kg", kError, kError},
        {"12345,67 kg", kError, kError},
        {"-\t", kError, kError},
    };
    for (const Case& c : cases) {
        {
            WithSeparators s(',', '.');
            EXPECT_EQ(Read(c.text), c.commaDecimal) << "text [" << c.text << "] with \",\" decimal";
        }
        {
            WithSeparators s('.', ',');
            EXPECT_EQ(Read(c.text), c.pointDecimal) << "text [" << c.text << "] with \".\" decimal";
        }
    }
}

TEST(ReadNumber, NearestDoubleDiffersOnlyWhereTheProcedureSaysSo) {
    WithSeparators s('.', ',');
    double nearest = 0;
    const std::string text = "1E126";
    ASSERT_TRUE(StandardRead(text, nearest));
    EXPECT_EQ(Bits(nearest), 0x5A17A2ECC414A03Fu);
    EXPECT_EQ(Bits(ReadNumber(text)), 0x5A17A2ECC414A040u);
}

TEST(ReadNumber, SpaceAsThousandsSeparatorIsLookedForBeforeTrimming) {
    WithSeparators s(',', ' ');
    EXPECT_EQ(Read("1,5"), V(1.5));
    EXPECT_EQ(Read(" 1,5"), kError);
    EXPECT_EQ(Read("1,5 "), kError);
    EXPECT_EQ(Read("1 000"), kError);
}

TEST(ReadNumber, EqualSeparatorsSkipTheThousandsCheck) {
    WithSeparators s(',', ',');
    EXPECT_EQ(Read("1,5"), V(1.5));
    EXPECT_EQ(Read("1,234,5"), kError);
}

TEST(ReadNumber, LengthLimitAppliesAfterTrimming) {
    WithSeparators s('.', ',');
    const std::string ones255(255, '1');
    const std::string ones256(256, '1');
    const auto v = Read(ones255);
    ASSERT_TRUE(v.has_value());
    const double d = numtext::BitCast<double>(*v);
    EXPECT_NEAR(d / 1.1111111111111111e254, 1.0, 1e-15);
    EXPECT_EQ(Read(std::string(10, ' ') + ones255 + std::string(10, ' ')), v);
    EXPECT_EQ(Read(ones256), kError);
}

TEST(ReadNumber, ReadsTheSettingsAtEveryCall) {
    WithSeparators s(',', '.');
    EXPECT_EQ(ReadNumber("2,5"), 2.5);
    NumberSettings.DecimalSeparator = '.';
    NumberSettings.ThousandSeparator = ',';
    EXPECT_EQ(ReadNumber("2.5"), 2.5);
    EXPECT_THROW(ReadNumber("2,5"), ConversionError);
}

TEST(ReadNumber, SubnormalsAndTheEdgesOfTheRange) {
    WithSeparators s('.', ',');
    EXPECT_EQ(Read("4.9406564584124654e-324"), 1u);  // smallest subnormal
    EXPECT_EQ(Read("3e-324"), 1u);
    EXPECT_EQ(Read("2e-324"), 0u);
    EXPECT_EQ(Read("2.2250738585072014e-308"), 0x0010000000000000u);  // smallest normal
    EXPECT_EQ(Read("1.7976931348623157e308"), 0x7FEFFFFFFFFFFFFFu);
    EXPECT_EQ(Read("1.8e308"), kPlusInfinity);
    EXPECT_EQ(Read("-1.8e308"), kMinusInfinity);
}

// Random numbers of up to 17 digits with random exponents: the procedure
// keeps within one unit in the last place of the correctly rounded value
// and is exact for the vast majority.
TEST(ReadNumber, StaysWithinOneUlpOfTheNearestDouble) {
    WithSeparators s('.', ',');
    std::mt19937_64 rng(20261215);
    int exact = 0;
    constexpr int kSamples = 200000;
    for (int i = 0; i < kSamples; ++i) {
        const std::uint64_t mantissa = rng() % 100000000000000000u;
        const int exponent = static_cast<int>(rng() % 620) - 330;
        const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
        double nearest = 0;
        if (!StandardRead(text, nearest)) {
            continue;  // beyond the range of the standard reader
        }
        const std::uint64_t got = Bits(ReadNumber(text));
        const std::uint64_t want = Bits(nearest);
        const std::uint64_t distance = got > want ? got - want : want - got;
        ASSERT_LE(distance, 1u) << text;
        exact += distance == 0 ? 1 : 0;
    }
    EXPECT_GT(exact, kSamples * 999 / 1000);
}

TEST(ReadNumber, HostileTextsAreRejectedWholeWithoutHarm) {
    WithSeparators s(',', '.');
    std::string huge(10 * 1024 * 1024, '7');
    EXPECT_EQ(Read(huge), kError);
    std::string nulls("\0\0\0", 3);
    EXPECT_EQ(Read(nulls), kError);
    const std::string quoted = std::string("x\0tail", 6);
    EXPECT_EQ(Read(quoted), kError);  // message quotes the bytes after the NUL too
    EXPECT_EQ(Read("\xFF\xFE"), kError);
    EXPECT_EQ(Read("1\x80"), kError);
    EXPECT_EQ(Read("%s%n%1"), kError);
}

TEST(ReadNumber, EverySingleByteText) {
    WithSeparators s('.', ',');
    for (int b = 0; b < 256; ++b) {
        const std::string text(1, static_cast<char>(b));
        const auto got = Read(text);
        if (b >= '0' && b <= '9') {
            EXPECT_EQ(got, V(b - '0'));
        } else if (b == '.') {
            EXPECT_EQ(got, V(0));
        } else {
            EXPECT_EQ(got, kError) << "byte " << b;
        }
    }
}

}  // namespace

namespace {

// The text is examined eight bytes at a time; an end, a separator or a
// NUL can fall on any byte of such a word.
TEST(ReadNumber, SeparatorsAndNulAtEveryPositionOfTheScan) {
    WithSeparators s(',', '.');
    for (std::size_t zeros = 0; zeros < 20; ++zeros) {
        const std::string digits = "1" + std::string(zeros, '0');
        const double value = std::stod(digits);
        EXPECT_EQ(Read(digits + ",5"), V(value + 0.5)) << digits;
        EXPECT_EQ(Read(digits + "."), kError) << digits;
        EXPECT_EQ(Read(digits + std::string(1, '\0') + "."), V(value)) << digits;
        EXPECT_EQ(Read(digits + std::string(1, '\0') + ",,,"), V(value)) << digits;
        EXPECT_EQ(Read(std::string(zeros, ' ') + "." + digits), kError) << digits;
        EXPECT_EQ(Read(digits + ",2,"), kError) << digits;  // a second decimal separator
    }
}

}  // namespace

namespace {

// The reader's shortcut for plain entry texts must agree with its full
// procedure on every text, including texts made of the characters that
// matter most: digits, separators, signs, exponent marks, blanks and NUL.
TEST(ReadNumber, ShortcutAgreesWithTheFullProcedure) {
    const char alphabet[] = {'0', '1', '5', '9', '.', ',', ' ', '\t', '+', '-', 'e', 'E', '\0', 'i', 'n', 'f', '\''};
    const std::pair<char, char> separators[] = {{',', '.'}, {'.', ','}, {',', ','}, {',', ' '}, {' ', ','},
                                                {'\'', '.'}, {'.', '\0'}, {'\0', ','}, {'5', ','}, {'e', '.'}};
    std::mt19937 rng(7);
    for (const auto& [decimal, thousand] : separators) {
        WithSeparators s(decimal, thousand);
        for (int i = 0; i < 30000; ++i) {
            std::string text;
            if (i % 3 != 0) {
                text.assign(rng() % 9, ' ');
                for (char& c : text) c = alphabet[rng() % sizeof alphabet];
            } else {
                // Long digit runs around the 19 digits a significand holds,
                // with the point and an exponent here and there.
                text.assign(rng() % 30, '0');
                for (char& c : text) c = static_cast<char>('0' + rng() % 10);
                if (!text.empty() && rng() % 2 == 0) text[rng() % text.size()] = decimal;
                if (rng() % 3 == 0) text += (rng() % 2 ? "e-" : "E") + std::to_string(rng() % 100000);
            }
            const std::optional<std::uint64_t> viaShortcut = Read(text);
            ASSERT_EQ(viaShortcut, ReadByProcedure(text)) << "text [" << text << "] separators [" << decimal << thousand << "]";
        }
    }
}

// Texts that users get wrong (units, grouping, stray signs and letters)
// are mostly turned down before the full procedure runs: texts made of such
// pieces, up to 20 bytes, must be turned down, and read, as it does.
TEST(ReadNumber, EarlyRejectionAgreesWithTheFullProcedure) {
    const std::string pieces[] = {"7",  "0",  "12", "345", "9876", ",", ".",  " ",  "\t", std::string(1, '\0'), "+", "-",
                                  "e",  "E",  "x",  "kg",  "inf",  "NaN", "In", "/", "\xC3\xA9", "'"};
    const std::pair<char, char> separators[] = {{',', '.'}, {'.', ','}, {',', ' '}, {',', ','}, {'\'', '.'}};
    std::mt19937 rng(11);
    int rejected = 0;
    for (const auto& [decimal, thousand] : separators) {
        WithSeparators s(decimal, thousand);
        for (int i = 0; i < 40000; ++i) {
            std::string text;
            const std::size_t count = 1 + rng() % 7;
            // Mostly digits, so that most texts get some way into a number.
            for (std::size_t k = 0; k < count; ++k) text += pieces[rng() % 3 == 0 ? rng() % std::size(pieces) : rng() % 5];
            if (text.size() > 20) text.resize(20);
            const std::optional<std::uint64_t> viaReader = Read(text);
            rejected += viaReader ? 0 : 1;
            ASSERT_EQ(viaReader, ReadByProcedure(text)) << "text [" << text << "] separators [" << decimal << thousand << "]";
        }
    }
    // Both outcomes must be well represented for the comparison to mean much.
    EXPECT_GT(rejected, 40000);
    EXPECT_LT(rejected, 160000);
}

}  // namespace

namespace {

TEST(ReadNumber, LongExponentsOfPlainTexts) {
    WithSeparators s(',', '.');
    EXPECT_EQ(Read("1e9999"), kPlusInfinity);
    EXPECT_EQ(Read("1e-9999"), V(0));
    EXPECT_EQ(Read("5e3117160980"), kPlusInfinity);
    EXPECT_EQ(Read("5e-3117160980"), V(0));
    EXPECT_EQ(Read("1,5e00002"), V(150));
}

}  // namespace

namespace {

// Runs of digits are read eight bytes at once wherever eight remain, and
// byte by byte after that: every byte value at every position of texts of
// every length up to that of a 17-digit text with a three-digit exponent,
// among digits, a point, a sign and an exponent, must be read as the full
// procedure reads it.
TEST(ReadNumber, EveryByteAtEveryPositionOfShortTexts) {
    const std::pair<char, char> separators[] = {{',', '.'}, {'.', ','}, {'\'', ' '}};
    const std::string shapes[] = {"1234567890123456789", "-1234,5678901234", "+12,3e-45", "9,87e6", ",5", "1e+2",
                                  "-1,2345678901234567e-308"};
    int compared = 0;
    for (const auto& [decimal, thousand] : separators) {
        WithSeparators s(decimal, thousand);
        for (std::string shape : shapes) {
            for (char& c : shape) c = c == ',' ? decimal : c;
            for (std::size_t length = 1; length <= 25 && length <= shape.size() + 1; ++length) {
                const std::string base = (shape + "0").substr(0, length);
                for (std::size_t at = 0; at < length; ++at) {
                    for (int byte = 0; byte < 256; ++byte) {
                        std::string text = base;
                        text[at] = static_cast<char>(byte);
                        const std::optional<std::uint64_t> viaReader = Read(text);
                        ASSERT_EQ(viaReader, ReadByProcedure(text)) << "text [" << text << "] separators [" << decimal << thousand << "]";
                        ++compared;
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 100000);
}

}  // namespace
