// The leading decimal digits of a float's exact magnitude, in integer
// arithmetic on its bits: what both writers (WriteNumber and
// WriteCoefficient) start from.
//
// A finite magnitude is M * 2^e with M < 2^24 and -149 <= e <= 104. Scaled by
// 10^s so that ten digits stand before the point, it is one 64-bit product
// and a shift from 10^-4 up to below 10^10 (s <= 13), a product of up to 150
// bits below that (s <= 54, the least subnormal 1E-45 needing 5^54), and one
// 128-bit division from 10^10 on.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace numtext::detail {

using u128 = unsigned __int128;

template <typename T, std::size_t N>
constexpr std::array<T, N> PowersOf(unsigned base) {
    std::array<T, N> powers{};
    T power = 1;
    for (std::size_t i = 0; i < N; ++i) {
        powers[i] = power;
        power *= base;
    }
    return powers;
}

// kPow10[i] = 10^i for the decimals of at most 19 digits.
inline constexpr auto kPow10 = PowersOf<std::uint64_t, 20>(10);
// kPow5[i] = 5^i for the scales 10^i of the smallest magnitudes and the
// divisors 10^i of the largest: 5^54 < 2^126.
inline constexpr auto kPow5 = PowersOf<u128, 55>(5);

inline constexpr std::uint64_t kTenDigitLimit = kPow10[10];

// floor(x * log10(2)), exact for -149 <= x <= 127, the powers of two from
// the least subnormal to the top of the float range: 78913 / 2^18 is
// log10(2) to within 8e-7, and no x * log10(2) in that range lies that close
// to an integer.
constexpr int FloorLog10Pow2(int x) { return (x * 78913) >> 18; }

// FloorLog10Pow2 against its definition, 10^c <= 2^x < 10^(c+1), in terms
// that fit 128 bits: for x >= 0, 10^c <= 2^x and floor(2^x / 10) < 10^c; for
// x < 0 (so c < 0), 2^x >= 10^c as 2^(c-x) <= 5^-c, and 2^x < 10^(c+1) as
// 5^(-c-1) < 2^(c+1-x).
constexpr bool FloorLog10Pow2MatchesDefinition() {
    for (int x = -149; x <= 127; ++x) {
        const int c = FloorLog10Pow2(x);
        if (x >= 0) {
            u128 tenToC = 1;
            for (int i = 0; i < c; ++i) tenToC *= 10;
            const u128 twoToX = u128{1} << x;
            if (c < 0 || !(tenToC <= twoToX && twoToX / 10 < tenToC)) return false;
        } else {
            if (c >= 0 || c - x > 127) return false;
            if (!((u128{1} << (c - x)) <= kPow5[-c] && kPow5[-c - 1] < (u128{1} << (c + 1 - x)))) return false;
        }
    }
    return true;
}
static_assert(FloorLog10Pow2MatchesDefinition());

// A finite, non-zero magnitude: significand * 2^exponent.
struct BinaryMagnitude {
    std::uint32_t significand;  // 1 .. 2^24 - 1
    int exponent;               // -149 .. 104
};

// Where the part cut off by a floor lies against one half of the last unit kept.
enum class Rest { Zero, BelowHalf, Half, AboveHalf };

template <typename T>
constexpr Rest CompareWithHalf(T rest, T half) {
    if (rest == 0) return Rest::Zero;
    if (rest < half) return Rest::BelowHalf;
    return rest == half ? Rest::Half : Rest::AboveHalf;
}

// floor(magnitude * 10^scale) and the rest it cuts off.
struct Scaled {
    std::uint64_t digits;
    Rest rest;
};

// The scales up to which the product with 5^scale fits 64 bits:
// 2^24 * 5^13 < 2^55.
inline constexpr int kNarrowScaleLimit = 13;

// m * 10^s = significand * 5^s * 2^(exponent + s) for 0 <= s <= 54, where
// the result is below 10^11.
constexpr Scaled ScaleUp(BinaryMagnitude m, int s) {
    const int shift = m.exponent + s;
    if (s <= kNarrowScaleLimit && shift > -64) {
        const std::uint64_t product = std::uint64_t{m.significand} * static_cast<std::uint64_t>(kPow5[s]);
        if (shift >= 0) return {product << shift, Rest::Zero};
        const int dropped = -shift;
        const std::uint64_t rest = product & ((std::uint64_t{1} << dropped) - 1);
        return {product >> dropped, CompareWithHalf(rest, std::uint64_t{1} << (dropped - 1))};
    }

    // The product, up to 150 bits, as upper * 2^64 + lower.
    const u128 fivePower = kPow5[s];
    if (shift >= 0) return {static_cast<std::uint64_t>((m.significand * fivePower) << shift), Rest::Zero};
    const int dropped = -shift;  // 1 .. 149
    const u128 lowProduct = u128{m.significand} * static_cast<std::uint64_t>(fivePower);
    const u128 upper = u128{m.significand} * static_cast<std::uint64_t>(fivePower >> 64) + (lowProduct >> 64);
    const auto lower = static_cast<std::uint64_t>(lowProduct);
    if (dropped > 64) {
        const int upperDropped = dropped - 64;
        const u128 upperRest = upper & ((u128{1} << upperDropped) - 1);
        const u128 upperHalf = u128{1} << (upperDropped - 1);
        Rest rest = CompareWithHalf(upperRest, upperHalf);
        if (lower != 0) rest = rest == Rest::Zero ? Rest::BelowHalf : rest == Rest::Half ? Rest::AboveHalf : rest;
        return {static_cast<std::uint64_t>(upper >> upperDropped), rest};
    }
    if (dropped == 64) return {static_cast<std::uint64_t>(upper), CompareWithHalf(lower, std::uint64_t{1} << 63)};
    const std::uint64_t rest = lower & ((std::uint64_t{1} << dropped) - 1);
    return {static_cast<std::uint64_t>((upper << (64 - dropped)) | (lower >> dropped)),
            CompareWithHalf(rest, std::uint64_t{1} << (dropped - 1))};
}

// m / 10^k for 1 <= k <= 29 and m >= 10^10. Such an m has exponent >= k
// (its exponent is at least log2(m) - 23, k at most log10(m) - 9), so
// m / 10^k = (significand * 2^(exponent - k)) / 5^k, below 2^128. Against
// one half the rest compares as 2 * rest against the odd 5^k, so it is
// never exactly one half.
constexpr Scaled ScaleDown(BinaryMagnitude m, int k) {
    const u128 numerator = u128{m.significand} << (m.exponent - k);
    const u128 divisor = kPow5[k];
    const u128 quotient = numerator / divisor;
    const u128 rest = numerator - quotient * divisor;
    return {static_cast<std::uint64_t>(quotient), CompareWithHalf(2 * rest, divisor)};
}

// floor(x / 10) with its rest, from floor(x) and the rest of x.
constexpr Scaled DropLastDigit(Scaled x) {
    const std::uint64_t digit = x.digits % 10;
    Rest rest;
    if (digit > 5) {
        rest = Rest::AboveHalf;
    } else if (digit == 5) {
        rest = x.rest == Rest::Zero ? Rest::Half : Rest::AboveHalf;
    } else {
        rest = (digit == 0 && x.rest == Rest::Zero) ? Rest::Zero : Rest::BelowHalf;
    }
    return {x.digits / 10, rest};
}

// The magnitude as digits.rest * 10^(exponent - 9), 10^9 <= digits < 10^10:
// its first ten significant digits, exponent the power of ten of the first,
// rest where the digits beyond the tenth lie against one half of the tenth.
struct TenDigits {
    std::uint64_t digits;
    int exponent;
    Rest rest;
};

constexpr TenDigits TenSignificantDigits(BinaryMagnitude m) {
    // 2^(bits-1) <= m < 2^bits, so 10^exponent <= m < 10^(exponent+2).
    const int bits = static_cast<int>(std::bit_width(m.significand)) + m.exponent;
    int exponent = FloorLog10Pow2(bits - 1);
    const int scale = 9 - exponent;
    Scaled scaled = scale >= 0 ? ScaleUp(m, scale) : ScaleDown(m, -scale);
    if (scaled.digits >= kTenDigitLimit) {  // m >= 10^(exponent+1): one digit more
        scaled = DropLastDigit(scaled);
        ++exponent;
    }
    return {scaled.digits, exponent, scaled.rest};
}

}  // namespace numtext::detail
