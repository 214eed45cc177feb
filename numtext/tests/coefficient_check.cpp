/*
 * Tests that a float's written text is in the usual form, reads back to the same bits and cannot
 * lose a digit. CheckCoefficient writes the value, reads it back, takes the text apart into sign,
 * digits and exponent, and writes those again for comparison. It then reads the two nearest texts
 * with one digit fewer, which must give another float or be rejected. An empty result means the
 * value passed; otherwise the message starts with its bit pattern in hex.
 */
#include "numtext/tests/coefficient_check.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "numtext/bit_cast.h"
#include "numtext/equation.h"
#include "numtext/numtext.h"

namespace numtext::coefficient_check {

std::optional<float> ReadBack(const std::string& text) {
    try {
        return static_cast<float>(ReadNumber(text));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// Gives nullopt when the mantissa has no nonzero digit. The exponent belongs to the first nonzero
// digit, so 12 with exponent -3 stands for 0.0012.
std::optional<SignificantDigits> ParseUsualForm(std::string_view text, char decimal) {
    SignificantDigits parsed;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        parsed.negative = true;
        ++i;
    }
    // All digits of the mantissa, and how many stand before the separator.
    std::string all;
    int integerDigits = -1;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        if (text[i] == decimal && integerDigits < 0) {
            integerDigits = static_cast<int>(all.size());
        } else {
            all.push_back(text[i]);
        }
    }
    // Without a separator the whole mantissa is integer digits: "1200" counts four.
    if (integerDigits < 0) integerDigits = static_cast<int>(all.size());
    int exponent = 0;
    if (i < text.size()) {
        ++i;  // the "E"
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (negativeExponent) ++i;
        for (; i < text.size(); ++i) exponent = exponent * 10 + (text[i] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = all.find_last_not_of('0');
    parsed.digits = all.substr(first, last + 1 - first);
    // For "0.0012" the digits are "00012" with one before the separator and the first nonzero at
    // index 3, so the exponent is 1 - 1 - 3 = -3.
    parsed.exponent = integerDigits - 1 - static_cast<int>(first) + exponent;
    return parsed;
}

// Needs at least one digit. Exponents -4 to 6 give plain notation, others the "E" form: 12 with
// exponent 6 gives "1200000", with exponent 7 "1.2E7".
std::string UsualForm(const SignificantDigits& d, char decimal) {
    std::string text = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    if (e >= -4 && e < 7) {
        if (e < 0) {
            text += '0';
            text += decimal;
            text += std::string(static_cast<std::size_t>(-e - 1), '0') + d.digits;
        } else if (n > e + 1) {
            text += d.digits.substr(0, static_cast<std::size_t>(e + 1));
            text += decimal;
            text += d.digits.substr(static_cast<std::size_t>(e + 1));
        } else {
            text += d.digits + std::string(static_cast<std::size_t>(e + 1 - n), '0');
        }
        return text;
    }
    text += d.digits[0];
    if (n > 1) {
        text += decimal;
        text += d.digits.substr(1);
    }
    return text + "E" + std::to_string(e);
}

namespace {

void DropTrailingZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

// Shortens towards zero and needs at least two digits: "1203" becomes "120", then "12". The
// exponent stays, since the first digit does.
SignificantDigits CutBelow(const SignificantDigits& d) {
    SignificantDigits cut = d;
    cut.digits.pop_back();
    DropTrailingZeros(cut.digits);
    return cut;
}

// Shortens away from zero, carrying through nines: "1996" becomes "2" with the same exponent,
// while "996" runs out of digits and becomes "1" with the exponent one higher.
SignificantDigits CutAbove(const SignificantDigits& d) {
    SignificantDigits cut = d;
    cut.digits.pop_back();
    while (!cut.digits.empty() && cut.digits.back() == '9') cut.digits.pop_back();
    if (cut.digits.empty()) {
        cut.digits = "1";
        ++cut.exponent;
    } else {
        ++cut.digits.back();
    }
    return cut;
}

std::string CheckCoefficient(float value) {
    const NumberSettingsRecord separators = NumberSettings;
    const std::string text = WriteCoefficient(value, separators);
    const auto bits = BitCast<std::uint32_t>(value);
    auto failure = [&](const std::string& what) {
        char pattern[16];
        std::snprintf(pattern, sizeof pattern, "%08" PRIx32, bits);
        return std::string(pattern) + " \"" + text + "\": " + what;
    };

    if (text.find(separators.ThousandSeparator) != std::string::npos) return failure("holds the thousands separator");
    const std::optional<float> read = ReadBack(text);
    if (!read) return failure("turned down by ReadNumber");
    if (std::isnan(value)) return text == "NaN" && std::isnan(*read) ? "" : failure("not NaN");
    // Both zeros come here, ahead of the bit comparison: negative zero must be written "0" and
    // read back as positive zero, so its own bits would not match.
    if (value == 0) return text == "0" && BitCast<std::uint32_t>(*read) == 0 ? "" : failure("not 0");
    if (BitCast<std::uint32_t>(*read) != bits) return failure("reads back as another float");
    if (std::isinf(value)) return text == (value > 0 ? "Inf" : "-Inf") ? "" : failure("not the word");

    const std::optional<SignificantDigits> digits = ParseUsualForm(text, separators.DecimalSeparator);
    // Writing the parsed digits again exposes padding: "1.50" parses to the digits "15" and comes
    // back as "1.5".
    if (!digits || UsualForm(*digits, separators.DecimalSeparator) != text) return failure("not in the usual form");
    // Nine significant digits are enough to tell any two floats apart.
    if (digits->digits.size() > 9) return failure("more than nine digits");
    // A single digit cannot be shortened, and the cuts below need two.
    if (digits->digits.size() == 1) return "";
    // Of the digits one fewer, only the two neighbours of these need be
    // read: the decimals that read back as value form an interval, and
    // these digits lie in it; a shorter decimal in it lies at or beyond one
    // of the two neighbours, seen from these digits, so that neighbour lies
    // in it too. Digits fewer still are digits one fewer as well.
    for (const SignificantDigits& shorter : {CutBelow(*digits), CutAbove(*digits)}) {
        const std::string shorterText = UsualForm(shorter, separators.DecimalSeparator);
        const std::optional<float> shorterRead = ReadBack(shorterText);
        if (shorterRead && BitCast<std::uint32_t>(*shorterRead) == bits) {
            return failure("\"" + shorterText + "\" reads back as well");
        }
    }
    return "";
}

}  // namespace numtext::coefficient_check
