// Reduces a locale's separator string to the one ASCII character that the
// number conversions compare byte by byte with UTF-8 text.
#include "numtext/numtext.h"

namespace numtext {

namespace {

// A separator string is taken only while it fits a buffer of four UTF-16
// units with its terminator: at most three units.
constexpr std::size_t kMaxSeparatorUnits = 3;

constexpr bool IsSpaceLike(char16_t c) {
    return c == u'\u0020' || c == u'\u00A0' || c == u'\u2002' || c == u'\u2003' || c == u'\u2009' ||
           c == u'\u202F';
}

// ASCII stand-in for a separator character, or 0 when it has none.
constexpr char AsciiStandIn(char16_t c) {
    if (c <= 0x7F) return static_cast<char>(c);
    switch (c) {
        case u'\u00A0':
        case u'\u2002':
        case u'\u2003':
        case u'\u2009':
        case u'\u202F':
            return ' ';
        case u'\u00B7':
            return '.';
        case u'\u02D9':
        case u'\u066C':
        case u'\u2396':
            return '\'';
        case u'\u066B':
            return ',';
        case u'\u2014':
            return '-';
        default:
            return 0;
    }
}

}  // namespace

char ReadLocaleSeparator(std::u16string_view value, char fallback) {
    if (value.empty() || value.size() > kMaxSeparatorUnits) return fallback;

    // Leading blanks of a multi-character value are skipped, the last
    // character never: "\u00A0." gives ".", two no-break spaces give " ".
    std::size_t first = 0;
    while (first + 1 < value.size() && IsSpaceLike(value[first])) ++first;
    const char16_t candidate = value[first];

    if (candidate == 0) return 0;  // U+0000 maps to itself
    const char mapped = AsciiStandIn(candidate);
    return mapped != 0 ? mapped : fallback;
}

}  // namespace numtext
