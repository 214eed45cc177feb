// The coefficients of y = a·x² + b·x + c and the equation as a plot legend
// writes them: as few digits as read back to the same 32-bit value.
#pragma once

#include <string>
#include <string_view>

#include "numtext/numtext.h"

namespace numtext {

// The fewest significant digits whose text, read by ReadNumber with these
// separators in force and narrowed to 32 bits (nearest, ties to even), gives
// value again; of two such texts of that length the one nearer to value.
//
// No grouping. From 1E7 on and below 1E-4 (the written digits' magnitude)
// in exponent form, "1,5E8", "2E-5"; otherwise positional, "0,5", "1234567",
// "0,0001". Infinity and NaN as the reader's words "Inf", "-Inf", "NaN"; -0
// as "0".
//
// Where a separator would make the reader take the usual text for another
// (a letter, digit, sign or NUL as a separator), the text takes the nearest
// form that it reads as meant: "e" for "E", no decimal separator ("15E-1"),
// the separator in front ("555E1" for 5,5 with "5" as the separator), the
// other one of exponent and positional form, a word in other letter cases.
// Where no form can be read back (a negative value with "-" as a
// separator, a digit as the thousands separator), the text is that of the
// usual form, which those separators then misread.
std::string WriteCoefficient(float value, NumberSettingsRecord separators);

// "name(x) = 0,5x² − 2x − 6" in UTF-8: the terms a·x², b·x and c in this
// order, none for a zero coefficient, "name(x) = 0" when all three are zero;
// each magnitude as WriteCoefficient writes it, 1 left out before x² and x;
// a minus sign U+2212 before a negative term, " + " between terms otherwise
// (so for NaN too). A coefficient whose text holds a letter (a word, an
// exponent form) is joined to x by a middle dot U+00B7, "1,5E8·x", "Inf·x²",
// so that the two read apart.
std::string WriteEquation(std::string_view name, float a, float b, float c, NumberSettingsRecord separators);

}  // namespace numtext
