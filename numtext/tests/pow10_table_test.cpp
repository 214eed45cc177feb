// The power-of-ten tables against their definition: each entry is the
// nearest 64-bit significand (top bit set) of the exact power, recomputed
// here with a tiny arbitrary-precision integer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "numtext/binary_form.h"

namespace {

using numtext::detail::BinaryForm;

// Little-endian base-2^32 unsigned integer with just the operations needed.
class BigUint {
public:
    // Starts with one limb, even for zero, and nothing ever removes limbs, so limbs_ is never
    // empty.
    explicit BigUint(std::uint32_t v) : limbs_{v} {}

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            // Cannot overflow: (2^32-1) * (2^32-1) + (2^32-1) is (2^32-1) * 2^32, which still fits
            // in 64 bits, and the carry stays below 2^32.
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void ShiftLeftOne() {
        std::uint32_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint32_t next = limb >> 31;
            limb = (limb << 1) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    int BitLength() const {
        for (int i = static_cast<int>(limbs_.size()) - 1; i >= 0; --i) {
            // Subtract can leave zero limbs at the top, so they are skipped here; __builtin_clz is
            // undefined for zero as well.
            if (limbs_[i] != 0) return i * 32 + (32 - __builtin_clz(limbs_[i]));
        }
        return 0;
    }
    bool Bit(int index) const {
        const auto limb = static_cast<std::size_t>(index / 32);
        return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
    }
    bool IsZero() const { return BitLength() == 0; }
    // A limb that one number lacks counts as zero, so lengths may differ. Equal numbers give true,
    // which the long division needs to produce a one bit when the remainder equals the divisor.
    bool GreaterOrEqual(const BigUint& other) const {
        const std::size_t n = std::max(limbs_.size(), other.limbs_.size());
        for (std::size_t i = n; i-- > 0;) {
            const std::uint32_t a = i < limbs_.size() ? limbs_[i] : 0;
            const std::uint32_t b = i < other.limbs_.size() ? other.limbs_[i] : 0;
            if (a != b) return a > b;
        }
        return true;
    }
    void Subtract(const BigUint& other) {  // requires *this >= other
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            // t lies between -2^32 and 2^32-1, so adding 2^32 on a borrow brings it back into the
            // range of a limb.
            std::int64_t t = std::int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? other.limbs_[i] : 0);
            borrow = t < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
    }

private:
    std::vector<std::uint32_t> limbs_;
};

BigUint PowerOfTen(int k) {
    BigUint v(1);
    for (int i = 0; i < k; ++i) v.MultiplyBy(10);
    return v;
}

// Rounds "64 bits, then a half bit, then whether anything below is non-zero"
// to nearest; an exact tie must not occur for powers of ten.
BinaryForm RoundToForm(std::uint64_t top, bool half, bool sticky, int exponent) {
    // For 10^k a tie would need 5^k to be exactly 65 bits long, but 5^27 has 63 bits and 5^28 has
    // 66. A negative power has an endless binary expansion, so something non-zero always follows.
    EXPECT_FALSE(half && !sticky) << "exact tie";
    if (half) {
        ++top;
        // Rounding up 64 one bits wraps to zero; the true value 2^64 is written as 2^63 with the
        // exponent one higher, keeping the top bit set.
        if (top == 0) return {std::uint64_t{1} << 63, exponent + 1};
    }
    return {top, exponent};
}

// The value meant is significand * 2^exponent. Non-negative powers are built as integers and their
// leading bits read off; negative ones come from a division.
BinaryForm NearestForm(int decimalExponent) {
    if (decimalExponent >= 0) {
        const BigUint v = PowerOfTen(decimalExponent);
        const int length = v.BitLength();
        std::uint64_t top = 0;
        for (int i = 0; i < 64; ++i) {
            // Goes negative for values shorter than 64 bits; zeros are then shifted in, which
            // left-justifies the value. 10^0 has length 1 and becomes 2^63 with exponent -63.
            const int bit = length - 1 - i;
            top = (top << 1) | (bit >= 0 && v.Bit(bit) ? 1 : 0);
        }
        const bool half = length >= 65 && v.Bit(length - 65);
        bool sticky = false;
        for (int bit = length - 66; bit >= 0 && !sticky; --bit) sticky = v.Bit(bit);
        return RoundToForm(top, half, sticky, length - 64);
    }
    // Binary long division of 1 by 10^k, one quotient bit at a time.
    const BigUint divisor = PowerOfTen(-decimalExponent);
    // The remainder is below the divisor before each step, so after doubling, one subtraction at
    // most restores that.
    BigUint remainder(1);
    int position = 0;  // quotient bit weight is 2^-position
    int firstOne = 0;
    std::uint64_t top = 0;
    int taken = 0;
    bool half = false;
    while (taken < 65) {
        ++position;
        remainder.ShiftLeftOne();
        const bool bit = remainder.GreaterOrEqual(divisor);
        if (bit) remainder.Subtract(divisor);
        // Leading zero bits only move the position on, so the first bit taken is a one and ends up
        // as the top bit of the significand.
        if (taken == 0 && !bit) continue;
        if (taken == 0) firstOne = position;
        if (taken < 64) {
            top = (top << 1) | (bit ? 1 : 0);
        } else {
            half = bit;
        }
        ++taken;
    }
    // The 64th bit taken has weight 2^-(firstOne + 63). For 10^-1 the remainder runs 2, 4, 8, 16,
    // so the first one is at position 4 and the exponent is -67. A remainder left over means that
    // non-zero bits follow.
    return RoundToForm(top, half, !remainder.IsZero(), -(firstOne + 63));
}

TEST(PowerOfTenTables, CoarseTableHoldsNearestFormsOfItsPowers) {
    for (int i = 0; i < numtext::detail::kCoarseCount; ++i) {
        const int power = numtext::detail::kCoarseFirstPower + numtext::detail::kCoarseStep * i;
        const BinaryForm expected = NearestForm(power);
        EXPECT_EQ(numtext::detail::kPow10Coarse[i].significand, expected.significand) << "10^" << power;
        EXPECT_EQ(numtext::detail::kPow10Coarse[i].exponent, expected.exponent) << "10^" << power;
    }
}

TEST(PowerOfTenTables, ReducingTableHoldsNearestFormsOfNegativePowers) {
    for (int d = 0; d < numtext::detail::kReduceCount; ++d) {
        // d = 0 takes the integer branch of NearestForm, the other entries the long division.
        const BinaryForm expected = NearestForm(-d);
        EXPECT_EQ(numtext::detail::kPow10Reduce[d].significand, expected.significand) << "10^-" << d;
        EXPECT_EQ(numtext::detail::kPow10Reduce[d].exponent, expected.exponent) << "10^-" << d;
    }
}

TEST(PowerOfTenTables, CheckRowsMatchPublishedValues) {
    struct Row {
        BinaryForm actual;
        std::uint64_t significand;
        int exponent;
    };
    const Row rows[] = {
        {numtext::detail::kPow10Coarse[0], 0x8C4C74396A4215EEu, -1558},
        {numtext::detail::kPow10Coarse[24], 0x9392EE8E921D5D07u, -123},
        {numtext::detail::kPow10Coarse[25], 0x8000000000000000u, -63},
        {numtext::detail::kPow10Coarse[26], 0xDE0B6B3A76400000u, -4},
        {numtext::detail::kPow10Coarse[49], 0x86A3364EA62C672Du, 1372},
        {numtext::detail::kPow10Reduce[0], 0x8000000000000000u, -63},
        {numtext::detail::kPow10Reduce[1], 0xCCCCCCCCCCCCCCCDu, -67},
        {numtext::detail::kPow10Reduce[2], 0xA3D70A3D70A3D70Au, -70},
        {numtext::detail::kPow10Reduce[17], 0xB877AA3236A4B449u, -120},
    };
    // These constants do not pass through BigUint, so they would also expose an error shared by
    // the tables and NearestForm.
    for (const Row& row : rows) {
        EXPECT_EQ(row.actual.significand, row.significand);
        EXPECT_EQ(row.actual.exponent, row.exponent);
    }
}

TEST(RoundedProduct, RoundsHalfUpAndRenormalises) {
    using numtext::detail::RoundedProduct;
    // 1 * 1: 2^63 * 2^63 = 2^126 has bit 127 clear, so one left shift.
    const BinaryForm one{std::uint64_t{1} << 63, -63};
    const BinaryForm p = RoundedProduct(one, one);
    EXPECT_EQ(p.significand, std::uint64_t{1} << 63);
    // Keeping the upper 64 bits adds 64 to the sum of the exponents and the left shift takes one
    // off: -63 - 63 + 64 - 1 = -63.
    EXPECT_EQ(p.exponent, -63);
    // (2^64-1)^2 = 2^128 - 2^65 + 1: upper half 2^64-2, the low half
    // 1 plus 2^63 does not carry.
    const BinaryForm max{~std::uint64_t{0}, 0};
    const BinaryForm q = RoundedProduct(max, max);
    EXPECT_EQ(q.significand, ~std::uint64_t{0} - 1);
    // The top bit of the product is already set, so there is no shift and the exponent is 0 + 0 +
    // 64.
    EXPECT_EQ(q.exponent, 64);
    // (2^63 + 1) * 2^63 = 2^126 + 2^63: a low half of exactly one half
    // rounds up, giving 2^62 + 1, which the left shift makes 2^63 + 2.
    const BinaryForm r = RoundedProduct({(std::uint64_t{1} << 63) + 1, 0}, {std::uint64_t{1} << 63, 0});
    // The exact product would fit as 2^63 + 1 with exponent 63; expecting 2^63 + 2 pins down that
    // rounding comes before the shift.
    EXPECT_EQ(r.significand, (std::uint64_t{1} << 63) + 2);
    EXPECT_EQ(r.exponent, 63);
}

}  // namespace
