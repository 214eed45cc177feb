// The writers' digit machinery against its definition: the power tables
// against decimal powers written out digit by digit, and the ten leading
// digits of a magnitude, with where the rest lies against one half, against
// the exact decimal expansion of the float.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "numtext/bit_cast.h"
#include "numtext/decimal_digits.h"
#include "numtext/tests/exact_writer.h"

namespace {

using numtext::detail::Rest;

std::string Decimal(numtext::detail::u128 v) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return digits;
}

// The digits of the float's exact expansion from the first non-zero one to
// the last, and the power of ten of that first one.
struct Significant {
    std::string digits;
    int exponent;
};

Significant SignificantOf(float value) {
    const numtext::reference::ExactDecimal exact = numtext::reference::ExpandExactly(value);
    if (!exact.integer_digits.empty()) {
        std::string digits = exact.integer_digits + exact.fraction_digits;
        digits.erase(digits.find_last_not_of('0') + 1);  // an integer's trailing zeros
        return {digits, static_cast<int>(exact.integer_digits.size()) - 1};
    }
    const std::size_t first = exact.fraction_digits.find_first_not_of('0');
    return {exact.fraction_digits.substr(first), -static_cast<int>(first) - 1};
}

TEST(DigitTables, PowersOfTenAreOneAndZeros) {
    for (std::size_t i = 0; i < numtext::detail::kPow10.size(); ++i) {
        EXPECT_EQ(Decimal(numtext::detail::kPow10[i]), "1" + std::string(i, '0')) << "10^" << i;
    }
    EXPECT_EQ(numtext::detail::kTenDigitLimit, numtext::detail::kPow10[10]);
}

// 5^i = 10^i * 2^-i: the digits of the exact expansion of 2^-i, which a
// float holds for every i here.
TEST(DigitTables, PowersOfFiveAreTheDigitsOfPowersOfOneHalf) {
    for (std::size_t i = 0; i < numtext::detail::kPow5.size(); ++i) {
        const float half_to_i = numtext::BitCast<float>(static_cast<std::uint32_t>(127 - i) << 23);
        EXPECT_EQ(Decimal(numtext::detail::kPow5[i]), SignificantOf(half_to_i).digits) << "5^" << i;
    }
}

// From the least subnormal to the greatest float, in every binade: its
// least and greatest significands, one with all bits alternating and a
// spread of others, so that every scale, up and down, and the carry into
// an eleventh digit are met.
TEST(TenSignificantDigits, MatchesTheExactExpansion) {
    int wrong = 0;
    for (std::uint32_t biased = 0; biased < 255 && wrong < 10; ++biased) {
        std::uint32_t fraction_seed = 0x2545F491u * (biased + 1);
        for (int k = 0; k < 24; ++k) {
            std::uint32_t fraction;
            switch (k) {
                case 0: fraction = 0; break;
                case 1: fraction = 1; break;
                case 2: fraction = 0x7FFFFF; break;
                case 3: fraction = 0x555555; break;
                case 4: fraction = 0x400000; break;
                default:
                    fraction_seed = fraction_seed * 1664525u + 1013904223u;
                    fraction = fraction_seed >> 9;
            }
            const std::uint32_t bits = biased << 23 | fraction;
            if (bits == 0) continue;
            const float value = numtext::BitCast<float>(bits);
            const numtext::detail::BinaryMagnitude m =
                biased == 0 ? numtext::detail::BinaryMagnitude{fraction, -149}
                            : numtext::detail::BinaryMagnitude{fraction | 0x800000, static_cast<int>(biased) - 150};

            const Significant exact = SignificantOf(value);
            std::string ten = exact.digits.substr(0, 10);
            ten.append(10 - ten.size(), '0');
            const std::string beyond = exact.digits.size() > 10 ? exact.digits.substr(10) : "";
            Rest rest = Rest::Zero;
            if (!beyond.empty()) {  // its last digit is not zero
                rest = beyond[0] < '5' ? Rest::BelowHalf : beyond == "5" ? Rest::Half : Rest::AboveHalf;
            }

            const numtext::detail::TenDigits got = numtext::detail::TenSignificantDigits(m);
            if (Decimal(got.digits) != ten || got.exponent != exact.exponent || got.rest != rest) {
                ++wrong;
                ADD_FAILURE() << std::hex << "0x" << bits << std::dec << ": " << got.digits << " E" << got.exponent
                              << " rest " << static_cast<int>(got.rest) << ", expected " << ten << " E"
                              << exact.exponent << " rest " << static_cast<int>(rest);
            }
        }
    }
}

}  // namespace
