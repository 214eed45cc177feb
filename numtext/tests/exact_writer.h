// Slow, plainly exact model of WriteNumber for tests, the exhaustive check
// and the fuzz targets. It works on decimal digit strings of the float's exact
// value and follows the writer's rules one by one, so each line can be held
// against the rule it carries out.
#pragma once

#include <string>

namespace numtext::reference {

// The exact decimal expansion of a finite float's magnitude.
struct ExactDecimal {
    std::string integer_digits;   // no leading zeros; empty when the magnitude is below 1
    std::string fraction_digits;  // no trailing zeros; empty for an integer
};

// |value| written out in full; value must be finite.
ExactDecimal ExpandExactly(float value);

// The text WriteNumber gives for value under the two separators.
std::string WriteNumberExact(float value, char decimal_separator, char thousand_separator);

}  // namespace numtext::reference
