// WriteNumber: 32-bit float -> fixed-point text with two decimals.
//
// The text is made in three stages, all in integer arithmetic on the float's
// bits:
//   1. the magnitude is cut to ten significant decimal digits, ties to even;
//   2. those digits are rounded to hundredths, half away from zero, where a
//      dropped tail 4 9...9 8x or 4 9...9 9x counts as a half as well;
//   3. the hundredths are laid out with the separators of NumberSettings.
//
// Every intermediate value is exact: a float is M * 2^e with M < 2^24 and
// -149 <= e <= 104, so the ten leading digits and the position of the rest
// against one half come out of one 64-bit multiplication and a shift (below
// 10^10) or one 128-bit division (from 10^10 on).

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "numtext/bit_cast.h"
#include "numtext/decimal_digits.h"
#include "numtext/numtext.h"

namespace numtext {
namespace {

using detail::BinaryMagnitude;
using detail::kPow10;
using detail::kTenDigitLimit;
using detail::Rest;

// The magnitude as 0.D * 10^exponent, D held as an integer of `count` digits.
struct SignificantDigits {
    std::uint64_t value;
    int count;
    int exponent;  // the number of digits before the point when positive
};

// The magnitude (>= 2^-10) cut to ten significant digits, ties to even. A
// round-up that carries drops the zeros it made; a carry out of the first
// digit leaves the single digit 1 one place further left.
//
// A magnitude of 4 or more whose exact expansion has at most ten digits keeps
// those digits unpadded, while here it comes out padded with zeros to ten.
// The two give the same text: the padding can only matter through the tail
// rule in RoundToHundredths, which needs an 8 or 9 as the last-but-one digit;
// the expansion of a binary fraction ends in ...25, ...75 or .5, and the
// padded form's last-but-one digit is a 0 or that final 5.
SignificantDigits RoundToTenDigits(BinaryMagnitude a) {
    const detail::TenDigits ten = detail::TenSignificantDigits(a);
    const int exponent = ten.exponent + 1;
    const bool round_up = ten.rest == Rest::AboveHalf || (ten.rest == Rest::Half && (ten.digits & 1) != 0);
    if (!round_up) return {ten.digits, 10, exponent};

    std::uint64_t value = ten.digits + 1;
    if (value == kTenDigitLimit) return {1, 1, exponent + 1};
    int count = 10;
    while (value % 10 == 0) {
        value /= 10;
        --count;
    }
    return {value, count, exponent};
}

// The rounded magnitude times 100, as significant * 10^zeros.
struct Hundredths {
    std::uint64_t significant;
    int zeros;
};

// Keeps the digits before the third decimal place and rounds them up when the
// dropped tail is at least one half, or is 4 9...9 8x / 4 9...9 9x with at
// least four digits.
Hundredths RoundToHundredths(SignificantDigits d) {
    const int kept = d.exponent + 2;
    if (kept < 0) return {0, 0};  // below one thousandth: zero, never rounded up
    if (kept >= d.count) return {d.value, kept - d.count};

    const int dropped = d.count - kept;  // 1 .. 10
    const std::uint64_t head = d.value / kPow10[dropped];
    const std::uint64_t tail = d.value % kPow10[dropped];
    // The tails of four or more digits 4 9...9 8 0 up to 4 9...9 9 9 are the
    // twenty numbers just below the half 5 0...0, so both conditions together
    // are one lower bound.
    const std::uint64_t half = 5 * kPow10[dropped - 1];
    const std::uint64_t threshold = dropped >= 4 ? half - 20 : half;
    return {head + (tail >= threshold ? 1 : 0), 0};
}

// "00" "01" ... "99": the digits of 0..99 in pairs.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The hundredths have at most 41 digits (39 before the point); the plain
// digits are padded on the left to at least three, "0.0x" needing three.
constexpr int kMaxDigits = 41;

// Decimal digits of the hundredths, most significant first.
struct PlainDigits {
    char digits[kMaxDigits];
    int count;  // >= 3
};

// The number of decimal digits of v < 10^11, 1 for v = 0.
int DecimalLength(std::uint64_t v) {
    int length = 1;
    while (length <= 10 && v >= kPow10[length]) ++length;
    return length;
}

// v < 10^11 as eleven digits with leading zeros. The halves are taken apart
// independently so that the divisions do not wait for each other.
void WriteElevenDigits(std::uint64_t v, char* out) {
    const std::uint64_t high = v / 100'000'000;  // 0 .. 999
    const std::uint64_t low = v % 100'000'000;
    const std::uint64_t low_high = low / 10'000, low_low = low % 10'000;
    out[0] = static_cast<char>('0' + high / 100);
    std::memcpy(out + 1, &kDigitPairs[2 * (high % 100)], 2);
    std::memcpy(out + 3, &kDigitPairs[2 * (low_high / 100)], 2);
    std::memcpy(out + 5, &kDigitPairs[2 * (low_high % 100)], 2);
    std::memcpy(out + 7, &kDigitPairs[2 * (low_low / 100)], 2);
    std::memcpy(out + 9, &kDigitPairs[2 * (low_low % 100)], 2);
}

PlainDigits DigitsOf(Hundredths h) {
    // At most 10^10, the carry out of ten nines: eleven digits.
    char significant[11];
    WriteElevenDigits(h.significant, significant);
    const int length = h.significant == 0 ? 0 : DecimalLength(h.significant);
    const int total = length == 0 ? 0 : length + h.zeros;
    const int leading_zeros = total < 3 ? 3 - total : 0;

    PlainDigits plain;
    std::memset(plain.digits, '0', sizeof plain.digits);
    std::memcpy(plain.digits + leading_zeros, significant + 11 - length, static_cast<std::size_t>(length));
    plain.count = leading_zeros + total;
    return plain;
}

// Longest text: "-", 39 integer digits, 12 thousands separators, the decimal
// separator and two decimals.
constexpr std::size_t kMaxTextLength = 1 + 39 + 12 + 1 + 2;
static_assert(kMaxTextLength == kMaxNumberTextLength);

// Writes the sign, the integer digits with a thousands separator between
// every three counted from the point (none when the separator is NUL), the
// decimal separator and the two decimals. Returns the length.
std::size_t LayOut(const PlainDigits& plain, bool negative, char decimal_separator,
                   char thousand_separator, char* out) {
    char* o = out;
    if (negative) *o++ = '-';
    const char* digit = plain.digits;
    const int integer_digits = plain.count - 2;
    if (thousand_separator == '\0') {
        std::memcpy(o, digit, static_cast<std::size_t>(integer_digits));
        o += integer_digits;
        digit += integer_digits;
    } else {
        const int first_group = (integer_digits - 1) % 3 + 1;
        std::memcpy(o, digit, 3);  // what lies past the group is overwritten next
        o += first_group;
        digit += first_group;
        for (int left = integer_digits - first_group; left > 0; left -= 3) {
            *o++ = thousand_separator;
            std::memcpy(o, digit, 3);
            o += 3;
            digit += 3;
        }
    }
    *o++ = decimal_separator;
    *o++ = digit[0];
    *o++ = digit[1];
    return static_cast<std::size_t>(o - out);
}

// A "-" goes when everything after it is made of characters that a zero's
// text consists of. The test is on characters, as the separators may be any
// character.
bool IsSignOfZero(const char* text, const char* end, char decimal_separator,
                  char thousand_separator) {
    for (const char* c = text + 1; c != end; ++c) {
        if (*c != '0' && *c != decimal_separator && *c != thousand_separator && *c != 'E' &&
            *c != '+') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::size_t WriteNumberTo(float value, NumberSettingsRecord settings, char* out) {
    const auto bits = numtext::BitCast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t biased_exponent = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;

    if (biased_exponent == 0xFF) {
        const std::string_view word = fraction != 0 ? "Nan" : negative ? "-Inf" : "+Inf";
        std::memcpy(out, word.data(), word.size());
        return word.size();
    }

    const BinaryMagnitude a = biased_exponent == 0
                                  ? BinaryMagnitude{fraction, -149}
                                  : BinaryMagnitude{fraction | 0x800000,
                                                    static_cast<int>(biased_exponent) - 150};

    // A magnitude below 2^-10 (< 0.001, zero included) becomes 0.00; from
    // 2^-10 on, 2^(bits-1) <= a with bits >= -9.
    Hundredths hundredths{0, 0};
    if (a.significand != 0 && static_cast<int>(std::bit_width(a.significand)) + a.exponent >= -9) {
        hundredths = RoundToHundredths(RoundToTenDigits(a));
    }

    char text[kMaxTextLength];
    const std::size_t length = LayOut(DigitsOf(hundredths), negative, settings.DecimalSeparator,
                                      settings.ThousandSeparator, text);
    const char* const end = text + length;
    const bool drop_sign =
        negative && IsSignOfZero(text, end, settings.DecimalSeparator, settings.ThousandSeparator);
    const char* const begin = text + (drop_sign ? 1 : 0);
    std::memcpy(out, begin, static_cast<std::size_t>(end - begin));
    return static_cast<std::size_t>(end - begin);
}

std::string WriteNumber(float value, NumberSettingsRecord settings) {
    char text[kMaxNumberTextLength];
    return std::string(text, WriteNumberTo(value, settings, text));
}

std::string WriteNumber(float value) { return WriteNumber(value, NumberSettings); }

}  // namespace numtext
