// A positive binary number held as a 64-bit significand with its top bit set
// and a binary exponent: value = significand * 2^exponent.
#pragma once

#include <cstdint>

namespace numtext::detail {

struct BinaryForm {
    std::uint64_t significand;
    int exponent;
};

// Product of two normalised forms, rounded to 64 bits by adding half a unit
// of the kept part (2^63 of the 128-bit product) and truncating. The product
// of two significands in [2^63, 2^64) lies in [2^126, 2^128), so at most one
// left shift renormalises it; the shifted-in bit is zero. Whether it is
// needed depends on the digits of both factors, so the shift is by a count
// of 0 or 1 rather than behind a branch that would be mispredicted half the
// time.
constexpr BinaryForm RoundedProduct(BinaryForm x, BinaryForm y) {
    const unsigned __int128 full = static_cast<unsigned __int128>(x.significand) * y.significand;
    const std::uint64_t upper = static_cast<std::uint64_t>((full + (static_cast<unsigned __int128>(1) << 63)) >> 64);
    const unsigned shift = static_cast<unsigned>(upper >> 63) ^ 1u;
    return {upper << shift, x.exponent + y.exponent + 64 - static_cast<int>(shift)};
}

#include "numtext/pow10_tables.inc"

static_assert(sizeof kPow10Coarse / sizeof kPow10Coarse[0] == kCoarseCount);
static_assert(sizeof kPow10Reduce / sizeof kPow10Reduce[0] == kReduceCount);
// Every power between two neighbouring coarse ones is one reduction away.
static_assert(kReduceCount == kCoarseStep);
// The forms' significands fill the 64-bit word that holds them.
static_assert(kFormSignificandBits == 64);

// The coarse power that is 10^0, by which no product is needed.
inline constexpr int kCoarseIndexOfOne = -kCoarseFirstPower / kCoarseStep;
static_assert(kCoarseFirstPower + kCoarseStep * kCoarseIndexOfOne == 0);
static_assert(kPow10Coarse[kCoarseIndexOfOne].significand == std::uint64_t{1} << (kFormSignificandBits - 1) &&
              kPow10Coarse[kCoarseIndexOfOne].exponent == 1 - kFormSignificandBits);

// The power 10^scale as the reader has it, for scales from one reduction
// below the first coarse power up to the last: a coarse power at or above
// scale, reduced by 10^-d with 0 <= d < kReduceCount.
constexpr BinaryForm PowerOfTen(int scale) {
    const int index = scale <= kCoarseFirstPower ? 0 : (scale - kCoarseFirstPower + kCoarseStep - 1) / kCoarseStep;
    const int reduction = kCoarseFirstPower + kCoarseStep * index - scale;
    if (reduction == 0) return kPow10Coarse[index];
    if (index == kCoarseIndexOfOne) return kPow10Reduce[reduction];
    return RoundedProduct(kPow10Coarse[index], kPow10Reduce[reduction]);
}

}  // namespace numtext::detail
