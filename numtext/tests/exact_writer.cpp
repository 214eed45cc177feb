#include "numtext/bit_cast.h"
#include "numtext/tests/exact_writer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace numtext::reference {
namespace {

// ---------------------------------------------------------------------------
// Natural numbers in base 10^9, least significant limb first.

using Natural = std::vector<std::uint32_t>;
constexpr std::uint32_t kLimbBase = 1'000'000'000;

Natural TimesSmall(const Natural& x, std::uint32_t factor) {
    Natural product;
    std::uint64_t carry = 0;
    for (const std::uint32_t limb : x) {
        const std::uint64_t t = std::uint64_t{limb} * factor + carry;  // < 10^9 * 2^32
        product.push_back(static_cast<std::uint32_t>(t % kLimbBase));
        carry = t / kLimbBase;
    }
    while (carry != 0) {
        product.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
        carry /= kLimbBase;
    }
    return product;
}

std::string DecimalDigits(const Natural& x) {
    std::string digits;
    for (auto limb = x.rbegin(); limb != x.rend(); ++limb) {
        std::string part = std::to_string(*limb);
        digits += std::string(9 - part.size(), '0') + part;
    }
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// powers[i] = base^i for 0 <= i <= max_exponent, each from the one before.
std::vector<Natural> PowersOf(std::uint32_t base, int max_exponent) {
    std::vector<Natural> powers{Natural{1}};
    for (int i = 1; i <= max_exponent; ++i) powers.push_back(TimesSmall(powers.back(), base));
    return powers;
}

const Natural& PowerOfTwo(int exponent) {
    static const std::vector<Natural> powers = PowersOf(2, 104);
    return powers.at(exponent);
}

const Natural& PowerOfFive(int exponent) {
    static const std::vector<Natural> powers = PowersOf(5, 149);
    return powers.at(exponent);
}

// ---------------------------------------------------------------------------
// Digit-string helpers.

// Compares the digits after a cut, read as a fraction of one unit of the last
// digit kept, with one half: -1 below, 0 equal, +1 above.
int CompareRestWithHalf(const std::string& rest) {
    if (rest.empty() || rest[0] < '5') return -1;
    if (rest[0] > '5') return 1;
    return rest.find_first_not_of('0', 1) == std::string::npos ? 0 : 1;
}

// Adds one to the last digit of D and carries to the left. Digits that become
// zero are dropped; a carry out of the first digit (or an empty D) leaves the
// single digit 1 and raises p by one.
void RoundUp(std::string& D, int& p) {
    while (!D.empty() && D.back() == '9') D.pop_back();
    if (D.empty()) {
        D = "1";
        ++p;
    } else {
        ++D.back();
    }
}

}  // namespace

ExactDecimal ExpandExactly(float value) {
    const auto bits = numtext::BitCast<std::uint32_t>(value);
    const std::uint32_t biased_exponent = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased_exponent == 0xFF) throw std::invalid_argument("ExpandExactly: not finite");

    // |value| = M * 2^e
    const std::uint32_t M = biased_exponent == 0 ? fraction : (fraction | 0x800000);
    const int e = biased_exponent == 0 ? -149 : static_cast<int>(biased_exponent) - 150;

    ExactDecimal result;
    if (e >= 0) {
        result.integer_digits = DecimalDigits(TimesSmall(PowerOfTwo(e), M));
        return result;
    }
    // M * 2^e = M * 5^-e / 10^-e: the digits of M * 5^-e with the point -e places
    // from the right.
    const std::size_t point = static_cast<std::size_t>(-e);
    std::string digits = DecimalDigits(TimesSmall(PowerOfFive(-e), M));
    if (digits.size() < point) digits.insert(0, point - digits.size(), '0');
    result.integer_digits = digits.substr(0, digits.size() - point);
    result.fraction_digits = digits.substr(digits.size() - point);
    const std::size_t last = result.fraction_digits.find_last_not_of('0');
    result.fraction_digits.resize(last == std::string::npos ? 0 : last + 1);
    return result;
}

std::string WriteNumberExact(float value, char decimal_separator, char thousand_separator) {
    const auto bits = numtext::BitCast<std::uint32_t>(value);

    // 1. Non-finite values.
    if (((bits >> 23) & 0xFF) == 0xFF) {
        if ((bits & 0x7FFFFF) != 0) return "Nan";
        return (bits >> 31) != 0 ? "-Inf" : "+Inf";
    }

    // 2. Sign, and the magnitude a taken exactly.
    const bool sign = (bits >> 31) != 0;
    const ExactDecimal a = ExpandExactly(value);

    // 3. Significant digits (at most 10): 0.D * 10^p.
    std::string D;
    int p;
    if (a.integer_digits.empty() && a.fraction_digits.empty()) {
        p = 1;
    } else {
        // E: from the first non-zero digit through the units digit or the last
        // non-zero digit, whichever comes later.
        std::string E;
        if (!a.integer_digits.empty()) {
            E = a.integer_digits + a.fraction_digits;
            p = static_cast<int>(a.integer_digits.size());
        } else {
            const std::size_t leading_zeros = a.fraction_digits.find_first_not_of('0');
            E = a.fraction_digits.substr(leading_zeros);
            p = -static_cast<int>(leading_zeros);
        }
        const bool at_least_four =
            a.integer_digits.size() > 1 || (a.integer_digits.size() == 1 && a.integer_digits[0] >= '4');
        if (at_least_four && E.size() <= 10) {
            D = E;
        } else {
            if (E.size() < 10) E.append(10 - E.size(), '0');
            D = E.substr(0, 10);
            const int rest = CompareRestWithHalf(E.substr(10));
            const bool tenth_digit_odd = (D[9] - '0') % 2 == 1;
            if (rest > 0 || (rest == 0 && tenth_digit_odd)) RoundUp(D, p);
        }
    }

    // 4. Rounding to two decimals.
    const int K = p + 2;
    const int n = static_cast<int>(D.size());
    if (K < 0) {
        D.clear();
    } else if (K >= n) {
        // nothing is dropped
    } else {
        const std::string dropped = D.substr(K);  // D[K+1] ... D[n]
        D.resize(K);
        const std::size_t count = dropped.size();
        bool round_up = dropped[0] >= '5';
        if (dropped[0] == '4' && count >= 4) {  // n >= K + 4
            const char last_but_one = dropped[count - 2];  // D[n-1]
            const bool nines_between =
                std::all_of(dropped.begin() + 1, dropped.end() - 2, [](char c) { return c == '9'; });
            if ((last_but_one == '8' || last_but_one == '9') && nines_between) round_up = true;
        }
        if (round_up) RoundUp(D, p);
    }

    // 5. Layout, with "." for the decimal separator.
    std::string integer_part;
    std::string fraction_part;
    if (p <= 0 || D.empty()) {
        integer_part = "0";
        fraction_part = D;
    } else {
        const std::size_t used = std::min<std::size_t>(p, D.size());
        integer_part = D.substr(0, used) + std::string(p - used, '0');
        fraction_part = D.substr(used);
    }
    if (p < 0) fraction_part.insert(0, std::min(-p, 2), '0');
    if (fraction_part.size() > 2) throw std::logic_error("WriteNumberExact: more than two decimals");
    fraction_part.append(2 - fraction_part.size(), '0');

    std::string text = (sign ? "-" : "") + integer_part + "." + fraction_part;
    const std::size_t point = text.size() - 3;  // where the "." stands (0-based)

    // 6. Decimal separator.
    text[point] = decimal_separator;

    // 7. Grouping, positions counted from 1. The decimal separator is the one
    // just put in place: another character equal to it is a digit.
    if (thousand_separator != '\0') {
        for (int P = static_cast<int>(point + 1) - 3; P > 1; P -= 3) {
            if (text[P - 2] != '-') text.insert(static_cast<std::size_t>(P - 1), 1, thousand_separator);
        }
    }

    // 8. Minus sign of a zero.
    if (text.size() > 1 && text[0] == '-') {
        const bool only_zero_characters = std::all_of(text.begin() + 1, text.end(), [&](char c) {
            return c == '0' || c == decimal_separator || c == thousand_separator || c == 'E' || c == '+';
        });
        if (only_zero_characters) text.erase(0, 1);
    }
    return text;
}

}  // namespace numtext::reference
