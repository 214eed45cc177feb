// ReadNumber under random separator pairs: no crash, rejections quote the
// text whole, and every accepted finite text lands within one unit in the
// last place of the correctly rounded double of the same number (zero and
// infinity counting as neighbours of the smallest and largest magnitude,
// which comparing bit patterns as integers gives for free).
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "numtext/bit_cast.h"
#include "fuzz/fuzz_input.h"
#include "numtext/numtext.h"
#include "numtext/read_number_detail.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s for a text of %zu bytes\n", what, text.size());
    std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The accepted text as the reader sees it: up to the first NUL, the first
// decimal separator turned into ".", blanks and control bytes trimmed.
std::string Normalised(const std::string& text, char decimalSeparator) {
    std::string s = text.substr(0, text.find('\0'));
    const std::size_t at = s.find(decimalSeparator);
    if (at != std::string::npos) s[at] = '.';
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 0x20) --end;
    return s.substr(begin, end - begin);
}

// The correctly rounded double of digits * 10^exponent (exponent clamped far
// beyond the range, which does not change an overflow or an underflow).
double Nearest(const std::string& digits, long exponent) {
    const std::string canonical = digits + "e" + std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (result.ec == std::errc::result_out_of_range) return std::strtod(canonical.c_str(), nullptr);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    input.UseSeparators();
    const std::string text = input.Rest();

    double value = 0;
    try {
        value = numtext::ReadNumber(text);
    } catch (const numtext::ConversionError& e) {
        if (e.message() != "\"" + text + "\" is an invalid float") Fail("message does not quote the text", text);
        try {
            numtext::detail::ReadNumberByProcedure(text);
        } catch (const numtext::ConversionError&) {
            return 0;
        }
        Fail("shortcut rejects what the full procedure accepts", text);
    }
    // The shortcut for plain texts must give the full procedure's bits.
    try {
        if (numtext::BitCast<std::uint64_t>(numtext::detail::ReadNumberByProcedure(text)) !=
            numtext::BitCast<std::uint64_t>(value)) {
            Fail("shortcut and full procedure differ", text);
        }
    } catch (const numtext::ConversionError&) {
        Fail("full procedure rejects what the shortcut accepts", text);
    }

    std::string t = Normalised(text, numtext::NumberSettings.DecimalSeparator);
    const std::uint64_t bits = numtext::BitCast<std::uint64_t>(value);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    if (t.empty()) Fail("accepted an empty number", text);

    const char first = t[0];
    if (first != '.' && !IsDigit(first) && first != 'E' && first != 'e') {
        const bool isNan = (t[0] | 0x20) == 'n';
        if (isNan ? bits != 0xFFF8000000000000u : value != (negative ? -INFINITY : INFINITY)) {
            Fail("wrong value for a word", text);
        }
        return 0;
    }
    if ((bits >> 63) != (negative ? 1u : 0u)) Fail("wrong sign", text);

    // Significand digits, the position of the point, and the exponent.
    std::string digits;
    long fractionDigits = 0;
    std::size_t pos = 0;
    bool inFraction = false;
    for (; pos < t.size() && (IsDigit(t[pos]) || t[pos] == '.'); ++pos) {
        if (t[pos] == '.') {
            inFraction = true;
            continue;
        }
        digits += t[pos];
        fractionDigits += inFraction ? 1 : 0;
    }
    long exponent = 0;
    if (pos < t.size()) {
        ++pos;  // E or e
        bool exponentNegative = false;
        if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) exponentNegative = t[pos++] == '-';
        for (; pos < t.size(); ++pos) {
            if (!IsDigit(t[pos])) Fail("accepted a malformed exponent", text);
            if (exponent < 10000000) exponent = exponent * 10 + (t[pos] - '0');
        }
        if (exponentNegative) exponent = -exponent;
    }
    if (digits.find_first_not_of('0') == std::string::npos) {
        if ((bits << 1) != 0) Fail("no digit but not zero", text);
        return 0;
    }

    const std::uint64_t want = numtext::BitCast<std::uint64_t>(Nearest(digits, exponent - fractionDigits)) << 1 >> 1;
    const std::uint64_t got = bits << 1 >> 1;
    if ((got > want ? got - want : want - got) > 1) Fail("more than one unit from the nearest double", text);
    return 0;
}
