// WriteCoefficient and WriteEquation.
//
// The digits come from a search in integer arithmetic on the float's bits:
//   1. the exact magnitude is cut to ten significant digits and a flag for
//      anything left beyond them, which together decide every rounding to
//      nine digits or fewer, ties included;
//   2. for one significant digit up to nine, the two neighbours of the
//      magnitude with that many digits, the nearer one first, are given
//      the layout their text takes and read back the way the reader reads
//      that text; the first that gives the float again is the result, and
//      only it is written out.
// Nine digits always read back: the nearer nine-digit neighbour lies within
// 5e-9 of the magnitude relative to it, while a float's rounding interval
// reaches at least 2^-25 (3e-8) to either side.
//
// The reading back cannot call ReadNumber: it takes its separators from
// NumberSettings, and a coefficient may be written for other separators or
// away from the GUI thread. What ReadNumber makes of a text depends only on
// the decimal it parses from it, though: a significand of at most 19 digits
// and a power of ten. ReadBack below takes the reader's steps on that
// decimal with the reader's own tables, and the layout knows which decimal
// the reader parses from each text under the separators in force; the tests
// hold both against ReadNumber.

#include "numtext/equation.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "numtext/binary_form.h"
#include "numtext/bit_cast.h"
#include "numtext/decimal_digits.h"

namespace numtext {
namespace {

using detail::BinaryForm;
using detail::BinaryMagnitude;
using detail::kPow10;
using detail::kTenDigitLimit;

// Significant digits as the text shows them: digits * 10^(exponent-count+1),
// count digits, the last one not zero, exponent the power of the first.
struct Digits {
    std::uint64_t digits;
    int count;
    int exponent;
};

// The decimal the reader parses from a text: significand * 10^scale, the
// significand of at most 19 digits.
struct Decimal {
    std::uint64_t significand;
    int scale;
};

// ---------------------------------------------------------------------------
// Reading back: the reader's steps on a decimal.

// The scales of the decimals written here: from 1E-45 with nine digits,
// 10^-53, up to 4E38, the digit above the greatest float.
constexpr int kLeastScale = -53;
constexpr int kGreatestScale = 38;
constexpr auto kPowerOfTenByScale = [] {
    std::array<BinaryForm, kGreatestScale - kLeastScale + 1> powers{};
    for (int scale = kLeastScale; scale <= kGreatestScale; ++scale) {
        powers[scale - kLeastScale] = detail::PowerOfTen(scale);
    }
    return powers;
}();
static_assert(kLeastScale >= detail::kCoarseFirstPower &&
              kGreatestScale <= detail::kCoarseFirstPower + detail::kCoarseStep * (detail::kCoarseCount - 1));

// The magnitude bits of the float that the reader's double for d narrows to:
// the 64-bit product rounded to 53 bits, then to the float's precision,
// both to nearest, ties to even, as the reader and a static_cast<float> do.
// Every decimal written here (1E-45 .. 1E39) is a normal double.
std::uint32_t ReadBack(Decimal d) {
    const int leadingZeros = std::countl_zero(d.significand);
    BinaryForm form{d.significand << leadingZeros, -leadingZeros};
    // The reader keeps an unscaled significand as it is.
    if (d.scale != 0) form = detail::RoundedProduct(form, kPowerOfTenByScale[d.scale - kLeastScale]);

    // To 53 bits: value = doubleSignificand * 2^doubleExponent.
    std::uint64_t doubleSignificand = form.significand >> 11;
    const bool halfBit = (form.significand >> 10 & 1) != 0;
    const bool belowHalf = (form.significand & 0x3FF) != 0;
    if (halfBit && (belowHalf || (doubleSignificand & 1) != 0)) ++doubleSignificand;
    int doubleExponent = form.exponent + 11;
    if (doubleSignificand == std::uint64_t{1} << 53) {
        doubleSignificand >>= 1;
        ++doubleExponent;
    }

    // To the float's unit: 2^(top - 23) for a normal float, 2^-149 below.
    const int top = doubleExponent + 52;  // 2^top <= value < 2^(top+1)
    const int unitExponent = top - 23 > -149 ? top - 23 : -149;
    const int dropped = unitExponent - doubleExponent;  // 29 for a normal float
    // At most 53 from the least decimal here, 1E-45 > 2^-150, on.
    std::uint64_t units = doubleSignificand >> dropped;
    const std::uint64_t rest = doubleSignificand & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
    // Units of 2^-149 are the bits themselves; from there on each binade's
    // biased exponent stands above its 2^23 units, and a carry to 2^24 units
    // moves into the next exponent.
    const std::uint64_t bits = (static_cast<std::uint64_t>(unitExponent + 149) << 23) + units;
    constexpr std::uint64_t kInfinityBits = 0x7F800000;
    return static_cast<std::uint32_t>(bits < kInfinityBits ? bits : kInfinityBits);
}

// ---------------------------------------------------------------------------
// Layout.

// Room for the longest text: "-", "0", the separator, 44 zeros and 9 digits
// (the positional form of a least subnormal, where no exponent mark can be
// used).
constexpr std::size_t kMaxTextLength = 64;

struct Text {
    char bytes[kMaxTextLength];
    std::size_t length = 0;
    // Where the decimal separator stands, meant as the reader's ".", if the
    // text has one.
    std::size_t point = kMaxTextLength;

    void Put(char c) { bytes[length++] = c; }
    void PutPoint(char separator) {
        point = length;
        Put(separator);
    }
    void PutZeros(int count) {
        for (int i = 0; i < count; ++i) Put('0');
    }
    // Digits first to last from..to-1 of the count digits of value.
    void PutDigits(std::uint64_t value, int count, int from, int to) {
        for (int i = from; i < to; ++i) Put(static_cast<char>('0' + value / kPow10[count - 1 - i] % 10));
    }
    void PutExponent(char mark, int exponent) {
        Put(mark);
        if (exponent < 0) Put('-');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 10) Put(static_cast<char>('0' + magnitude / 10));
        Put(static_cast<char>('0' + magnitude % 10));
    }
    std::string_view View() const { return {bytes, length}; }
};

// The forms a number can take. The exponent forms come with either mark.
enum class Form {
    Positional,            // "1234,5", "0,00012", "1200"
    PositionalPointFirst,  // ",00012": below 1 only
    Exponent,              // "1,2345E3"
    ExponentNoPoint,       // "12345E-1"
    ExponentPointFirst,    // ",12345E4"
};

struct Layout {
    Form form;
    char mark = 'E';
};

// The usual form first, then ways round a separator that the reader would
// take for something else: the other mark, no separator, the separator in
// front, and the other of positional and exponent form last.
constexpr Layout kPositionalFirst[] = {
    {Form::Positional},          {Form::PositionalPointFirst},    {Form::Exponent},
    {Form::Exponent, 'e'},       {Form::ExponentNoPoint},         {Form::ExponentNoPoint, 'e'},
    {Form::ExponentPointFirst},  {Form::ExponentPointFirst, 'e'},
};
constexpr Layout kExponentFirst[] = {
    {Form::Exponent},           {Form::Exponent, 'e'},
    {Form::ExponentNoPoint},    {Form::ExponentNoPoint, 'e'},
    {Form::ExponentPointFirst}, {Form::ExponentPointFirst, 'e'},
    {Form::Positional},         {Form::PositionalPointFirst},
};
static_assert(std::size(kPositionalFirst) == std::size(kExponentFirst));

// Positional from 10^-4 up to below 10^7.
constexpr bool IsPositionalFirst(int exponent) { return exponent >= -4 && exponent < 7; }

// Whether the layout applies to the digits: a point in front only below 1,
// no point to drop from a single digit.
constexpr bool Applies(Layout layout, Digits v) {
    if (layout.form == Form::PositionalPointFirst) return v.exponent < 0;
    if (layout.form == Form::ExponentNoPoint) return v.count > 1;
    return true;
}

// The decimal the reader parses from the digits in the layout: the digits
// and the power of the last, but for a positional integer, whose zeros the
// reader takes into its significand up to the 19th digit and counts beyond.
Decimal DecimalOf(Layout layout, Digits v) {
    const int integerDigits = v.exponent + 1;
    if (layout.form != Form::Positional || integerDigits < v.count) return {v.digits, integerDigits - v.count};
    if (integerDigits <= 19) return {v.digits * kPow10[integerDigits - v.count], 0};
    return {v.digits * kPow10[19 - v.count], integerDigits - 19};
}

void LayOut(Layout layout, Digits v, bool negative, char separator, Text& text) {
    const int n = v.count;
    const int e = v.exponent;
    text.length = 0;
    text.point = kMaxTextLength;
    if (negative) text.Put('-');
    switch (layout.form) {
        case Form::Positional:
            if (e < 0) {
                text.Put('0');
                text.PutPoint(separator);
                text.PutZeros(-e - 1);
                text.PutDigits(v.digits, n, 0, n);
            } else if (e + 1 < n) {
                text.PutDigits(v.digits, n, 0, e + 1);
                text.PutPoint(separator);
                text.PutDigits(v.digits, n, e + 1, n);
            } else {
                text.PutDigits(v.digits, n, 0, n);
                text.PutZeros(e + 1 - n);
            }
            return;
        case Form::PositionalPointFirst:
            text.PutPoint(separator);
            text.PutZeros(-e - 1);
            text.PutDigits(v.digits, n, 0, n);
            return;
        case Form::Exponent:
            text.PutDigits(v.digits, n, 0, 1);
            if (n > 1) {
                text.PutPoint(separator);
                text.PutDigits(v.digits, n, 1, n);
            }
            text.PutExponent(layout.mark, e);
            return;
        case Form::ExponentNoPoint:
            text.PutDigits(v.digits, n, 0, n);
            text.PutExponent(layout.mark, e + 1 - n);
            return;
        case Form::ExponentPointFirst:
            text.PutPoint(separator);
            text.PutDigits(v.digits, n, 0, n);
            text.PutExponent(layout.mark, e + 1);
            return;
    }
}

// Whether the reader takes the text as laid out: it turns down a text that
// holds the thousands separator (unless both separators are one), or a "."
// that is not the decimal separator; it ends the text at a NUL; it reads the
// first decimal separator as its "." and leaves any later one as it is. So
// the text must not hold the thousands separator, and the first decimal
// separator must stand where the layout meant one, or nowhere if it meant
// none. No text here ends in a byte the reader would trim.
bool IsReadAsLaidOut(const Text& text, NumberSettingsRecord separators) {
    const std::string_view t = text.View();
    const char decimal = separators.DecimalSeparator;
    const char thousand = separators.ThousandSeparator;
    if (thousand != decimal && t.find(thousand) != std::string_view::npos) return false;
    if (decimal != '.' && t.find('.') != std::string_view::npos) return false;
    if (decimal == '\0') return text.point == kMaxTextLength;
    const std::size_t firstDecimal = t.find(decimal);
    return text.point == kMaxTextLength ? firstDecimal == std::string_view::npos : firstDecimal == text.point;
}

// A separator that no text of a number here can be mistaken through: none
// of the sign, the digits and the exponent marks, nor (as the decimal
// separator, which must stand in the text) a NUL.
constexpr bool StandsInNoNumbersWay(char c) {
    return c != '\0' && (c < '0' || c > '9') && c != '-' && c != 'E' && c != 'e';
}

// The float to read back and what the search needs to know besides.
struct Target {
    std::uint32_t magnitudeBits;
    bool negative;
    NumberSettingsRecord separators;
    // Whether a layout must be tested against the separators; if not, every
    // number takes its first layout.
    bool separatorsMayMislead;
};

bool SeparatorsMayMislead(NumberSettingsRecord separators) {
    const char decimal = separators.DecimalSeparator;
    const char thousand = separators.ThousandSeparator;
    const bool thousandHarmless = thousand == decimal || thousand == '\0' || StandsInNoNumbersWay(thousand);
    return !StandsInNoNumbersWay(decimal) || !thousandHarmless;
}

// The first layout of the digits that the reader takes as meant, if any.
bool ChooseLayout(Digits v, const Target& target, Layout& chosen) {
    const auto& layouts = IsPositionalFirst(v.exponent) ? kPositionalFirst : kExponentFirst;
    for (const Layout layout : layouts) {
        if (!Applies(layout, v)) continue;
        if (target.separatorsMayMislead) {
            Text text;
            LayOut(layout, v, target.negative, target.separators.DecimalSeparator, text);
            if (!IsReadAsLaidOut(text, target.separators)) continue;
        }
        chosen = layout;
        return true;
    }
    return false;
}

// Whether the digits, in the layout chosen for them, read back as the target.
bool ReadsBack(Digits v, const Target& target, Layout& layout) {
    return ChooseLayout(v, target, layout) && ReadBack(DecimalOf(layout, v)) == target.magnitudeBits;
}

// The shortest digits that read back as the target and their layout; false
// when no digits of up to nine do.
bool FindShortest(BinaryMagnitude m, const Target& target, Digits& shortest, Layout& layout) {
    const detail::TenDigits ten = detail::TenSignificantDigits(m);
    // Digits beyond the tenth that are not all zero.
    const bool inexact = ten.rest != detail::Rest::Zero;
    auto tryDigits = [&](Digits v) {
        shortest = v;
        return ReadsBack(v, target, layout);
    };
    for (int count = 1; count <= 9; ++count) {
        const std::uint64_t unit = kPow10[10 - count];
        const std::uint64_t below = ten.digits / unit;
        const std::uint64_t rest = ten.digits % unit;
        const bool exact = rest == 0 && !inexact;
        // A neighbour ending in zero is one of fewer digits, tried before;
        // so is the 1 that a carry out of the first digit makes, but for
        // the first digit itself.
        const bool belowNew = below % 10 != 0;
        const Digits belowDigits{below, count, ten.exponent};
        if (exact) {
            if (belowNew && tryDigits(belowDigits)) return true;
            continue;
        }
        const std::uint64_t above = below + 1;
        const bool carries = above == kPow10[count];
        const bool aboveNew = carries ? count == 1 : above % 10 != 0;
        const Digits aboveDigits = carries ? Digits{1, 1, ten.exponent + 1} : Digits{above, count, ten.exponent};
        // Nearer first; at the midpoint the even one.
        const std::uint64_t twiceRest = 2 * rest;
        const bool aboveFirst = twiceRest > unit || (twiceRest == unit && (inexact || (below & 1) != 0));
        if (aboveFirst) {
            if (aboveNew && tryDigits(aboveDigits)) return true;
            if (belowNew && tryDigits(belowDigits)) return true;
        } else {
            if (belowNew && tryDigits(belowDigits)) return true;
            if (aboveNew && tryDigits(aboveDigits)) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Words.

// A word in the first of its letter cases that the reader takes as it is:
// the usual spelling, all capitals, all small, then the rest. The reader
// reads the words in any case; a separator among its letters would make it
// read something else.
std::string Word(std::string_view sign, std::string_view word, NumberSettingsRecord separators) {
    auto flipped = [](char c) { return static_cast<char>(c ^ 0x20); };  // the other case of an ASCII letter
    auto inCase = [&](unsigned flips) {  // bit i set: letter i in the other case
        std::string spelling(sign);
        for (std::size_t i = 0; i < word.size(); ++i) {
            spelling.push_back((flips >> i & 1) != 0 ? flipped(word[i]) : word[i]);
        }
        return spelling;
    };
    auto isTakenAsItIs = [&](const std::string& spelling) {
        Text text;
        std::memcpy(text.bytes, spelling.data(), spelling.size());
        text.length = spelling.size();
        return IsReadAsLaidOut(text, separators);
    };
    unsigned capitals = 0;  // the flips that make all letters capitals
    for (std::size_t i = 0; i < word.size(); ++i) capitals |= static_cast<unsigned>(word[i] >= 'a') << i;
    const unsigned all = (1u << word.size()) - 1;
    const unsigned preferred[] = {0, capitals, all & ~capitals};
    for (const unsigned flips : preferred) {
        if (std::string spelling = inCase(flips); isTakenAsItIs(spelling)) return spelling;
    }
    for (unsigned flips = 1; flips <= all; ++flips) {
        if (std::string spelling = inCase(flips); isTakenAsItIs(spelling)) return spelling;
    }
    return inCase(0);
}

}  // namespace

std::string WriteCoefficient(float value, NumberSettingsRecord separators) {
    const auto bits = BitCast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t magnitudeBits = bits & 0x7FFFFFFF;
    const std::uint32_t biasedExponent = magnitudeBits >> 23;
    const std::uint32_t fraction = bits & 0x7FFFFF;

    if (biasedExponent == 0xFF) {
        if (fraction != 0) return Word("", "NaN", separators);
        return Word(negative ? "-" : "", "Inf", separators);
    }
    if (magnitudeBits == 0) return "0";

    const BinaryMagnitude m = biasedExponent == 0
                                  ? BinaryMagnitude{fraction, -149}
                                  : BinaryMagnitude{fraction | 0x800000, static_cast<int>(biasedExponent) - 150};
    Target target{magnitudeBits, negative, separators, SeparatorsMayMislead(separators)};
    Digits digits;
    Layout layout;
    if (!FindShortest(m, target, digits, layout)) {
        // No text reads back under these separators: the usual one.
        target.separatorsMayMislead = false;
        FindShortest(m, target, digits, layout);
    }
    Text text;
    LayOut(layout, digits, negative, separators.DecimalSeparator, text);
    return std::string(text.View());
}

std::string WriteEquation(std::string_view name, float a, float b, float c, NumberSettingsRecord separators) {
    constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212
    constexpr std::string_view kMiddleDot = "\xC2\xB7";      // U+00B7
    constexpr std::string_view kSquare = "x\xC2\xB2";        // x, U+00B2
    constexpr std::uint32_t kOneBits = 0x3F800000;

    struct Term {
        float coefficient;
        std::string_view power;
    };
    const Term terms[] = {{a, kSquare}, {b, "x"}, {c, ""}};

    std::string equation(name);
    equation.append("(x) = ");
    bool first = true;
    for (const Term& term : terms) {
        const auto bits = BitCast<std::uint32_t>(term.coefficient);
        const std::uint32_t magnitudeBits = bits & 0x7FFFFFFF;
        if (magnitudeBits == 0) continue;
        const bool isNan = magnitudeBits > 0x7F800000;
        const bool negative = (bits >> 31) != 0 && !isNan;
        if (first) {
            if (negative) equation.append(kMinusSign);
        } else {
            equation.append(" ").append(negative ? kMinusSign : "+").append(" ");
        }
        first = false;
        if (magnitudeBits != kOneBits || term.power.empty()) {
            const std::string magnitude = WriteCoefficient(BitCast<float>(magnitudeBits), separators);
            equation.append(magnitude);
            const bool holdsLetter = magnitude.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") !=
                                     std::string::npos;
            if (holdsLetter && !term.power.empty()) equation.append(kMiddleDot);
        }
        equation.append(term.power);
    }
    if (first) equation.append(WriteCoefficient(0.0f, separators));
    return equation;
}

}  // namespace numtext
