// WriteCoefficient held against its definition, with ReadNumber itself as
// the reader: shared by the tests and the exhaustive check.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace numtext::coefficient_check {

// What ReadNumber, under NumberSettings as they stand, makes of the text,
// narrowed to 32 bits; nullopt where it turns the text down.
std::optional<float> ReadBack(const std::string& text);

// Significant digits (the first and last not zero) and the power of ten of
// the first.
struct SignificantDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The digits of a text in the usual form ("-1,25E-7", "1200", "0,005")
// under the decimal separator; nullopt for a text of no digits.
std::optional<SignificantDigits> ParseUsualForm(std::string_view text, char decimal);

// The usual form of the digits, the rules restated: positional from 1E-4 up
// to below 1E7, with zeros filled in, else one digit before the separator
// and "E" with the exponent.
std::string UsualForm(const SignificantDigits& digits, char decimal);

// The digits one fewer makes of them: cut, and cut and raised by one in the
// last digit kept, trailing zeros dropped. digits has two at least.
SignificantDigits CutBelow(const SignificantDigits& digits);
SignificantDigits CutAbove(const SignificantDigits& digits);

// WriteCoefficient(value) under NumberSettings, which hold the usual
// separators ("," and "." either way round), against the definition: the
// usual form, no thousands separator, read back as value (or as a NaN, or
// as +0 for -0), and neither text of one digit fewer read back as value.
// Empty when all holds, else what failed.
std::string CheckCoefficient(float value);

}  // namespace numtext::coefficient_check
