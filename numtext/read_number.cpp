// Text -> 64-bit float, built bit by bit from integers.
//
// The conversion follows a fixed procedure rather than aiming at the
// correctly rounded result: the decimal significand is cut to 19 digits, the
// power of ten comes from a coarse table (steps of 10^18) times a reducing
// factor, each product is rounded to 64 bits, and only then is the result
// rounded to 53 bits. Texts very close to a midpoint between two doubles can
// therefore land one unit in the last place away from the nearest double;
// 1E126 is the classic example and is pinned by a test.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "numtext/binary_form.h"
#include "numtext/numtext.h"
#include "numtext/read_number_detail.h"

namespace numtext {

namespace {

using detail::BinaryForm;

constexpr std::size_t kMaxTrimmedLength = 255;
constexpr int kMaxSignificandDigits = 19;
constexpr int kRoundingDigitIndex = kMaxSignificandDigits + 1;
// Exponent digits stop counting once the exponent reaches this value.
constexpr int kExponentSaturation = 100000;
// Decimal scales at or beyond +-kScaleLimit are certain overflow / underflow.
constexpr int kScaleLimit = 1000;
// Beyond these scales the coarse table cannot reach and the result is fixed.
constexpr int kLargestScale = 432;
constexpr int kSmallestScale = -467;

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000u;
constexpr std::uint64_t kNanBits = 0xFFF8000000000000u;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
// Biased exponent of a form whose significand has its top bit set:
// 63 for the significand's own scale plus the IEEE bias of 1023.
constexpr int kExponentBiasForForm = 1086;
constexpr int kMaxBiasedExponent = 2046;
constexpr int kSubnormalLimit = -52;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// 1 for a sign, else 0, and a magnitude with the sign of a flag, as values
// rather than as conditions: compilers keep a condition on random data as a
// branch, which texts of mixed shapes then mispredict half the time.
constexpr std::size_t SignLength(char c) { return static_cast<std::size_t>(c == '+') | static_cast<std::size_t>(c == '-'); }
constexpr int WithSign(int magnitude, bool negative) {
    const int flip = -static_cast<int>(negative);  // all ones or all zeros
    return (magnitude ^ flip) - flip;
}
static_assert(SignLength('+') == 1 && SignLength('-') == 1 && SignLength('1') == 0 && SignLength('\0') == 0);
static_assert(WithSign(42, true) == -42 && WithSign(42, false) == 42 && WithSign(0, true) == 0);

constexpr bool IsTrimmable(char c) { return static_cast<unsigned char>(c) <= 0x20; }
constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(const char* text, std::size_t length, const char* lowerWord) {
    const std::size_t wordLength = std::strlen(lowerWord);
    if (length != wordLength) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (LowerAscii(text[i]) != lowerWord[i]) return false;
    }
    return true;
}

// Eight ASCII bytes, loaded little-endian, that are all digits.
constexpr bool AreEightDigits(std::uint64_t chunk) {
    return ((chunk & 0xF0F0F0F0F0F0F0F0u) | (((chunk + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) ==
           0x3333333333333333u;
}

// The value of eight bytes that each hold a digit's value 0..9 (first byte
// most significant), combining neighbouring digits pairwise with
// multiplications instead of a loop.
constexpr std::uint64_t DigitBytesValue(std::uint64_t digitValues) {
    digitValues = digitValues * 10 + (digitValues >> 8);  // pairs of digits in every other byte
    return (((digitValues & 0x000000FF000000FFu) * (100 + (std::uint64_t{1000000} << 32))) +
            (((digitValues >> 16) & 0x000000FF000000FFu) * (1 + (std::uint64_t{10000} << 32)))) >>
           32;
}

constexpr std::uint64_t kAsciiZeros = 0x3030303030303030u;

// The value of eight digit bytes, first byte most significant.
constexpr std::uint64_t EightDigitsValue(std::uint64_t chunk) { return DigitBytesValue(chunk - kAsciiZeros); }

// The byte tricks below read text in little-endian words.
static_assert(std::endian::native == std::endian::little);

std::uint64_t LoadEight(const char* p) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, sizeof chunk);
    return chunk;
}

// A decimal number cut to 19 significant digits: significand * 10^scale.
struct Decimal {
    bool negative = false;
    std::uint64_t significand = 0;
    int scale = 0;
};

enum class ParseResult { Rejected, Finite, Infinity, NotANumber };

// Accumulates significant digits: the first 19 go into the significand, the
// 20th is kept for rounding, any later non-zero digit is remembered as sticky.
struct DigitAccumulator {
    std::uint64_t significand = 0;
    int count = 0;
    int adjustment = 0;
    int roundingDigit = 0;
    bool sticky = false;

    void Add(int digit, bool isFraction) {
        ++count;
        if (count <= kMaxSignificandDigits) {
            significand = significand * 10 + static_cast<std::uint64_t>(digit);
            if (isFraction) --adjustment;
            return;
        }
        if (!isFraction) ++adjustment;
        if (count == kRoundingDigitIndex) {
            roundingDigit = digit;
        } else if (digit != 0) {
            sticky = true;
        }
    }

    // Eight digits at once while they all fit the significand's 19.
    bool TryAddEight(std::uint64_t eightDigits, bool isFraction) {
        if (count + 8 > kMaxSignificandDigits) return false;
        significand = significand * 100000000u + eightDigits;
        count += 8;
        if (isFraction) adjustment -= 8;
        return true;
    }

    std::uint64_t RoundedSignificand() const {
        const bool roundUp =
            roundingDigit > 5 || (roundingDigit == 5 && (sticky || (significand & 1) != 0));
        return significand + (roundUp ? 1 : 0);
    }
};

// Consumes a run of digits starting at pos.
[[gnu::always_inline]] inline void AddDigits(const char* t, std::size_t length, std::size_t& pos, DigitAccumulator& digits, bool isFraction) {
    while (pos + 8 <= length) {
        const std::uint64_t chunk = LoadEight(t + pos);
        if (!AreEightDigits(chunk) || !digits.TryAddEight(EightDigitsValue(chunk), isFraction)) break;
        pos += 8;
    }
    while (pos < length && IsDigit(t[pos])) digits.Add(t[pos++] - '0', isFraction);
}

// The power of ten of the value; scales far outside the format are pinned to
// the two limits that mean certain overflow and certain underflow.
constexpr int DecimalScale(int adjustment, int exponent) {
    const int scale = adjustment + exponent;
    if (exponent >= kExponentSaturation || scale >= kScaleLimit) return kScaleLimit;
    if (exponent <= -kExponentSaturation || scale <= -kScaleLimit) return -kScaleLimit;
    return scale;
}


constexpr std::uint64_t kByteOnes = 0x0101010101010101u;
constexpr std::uint64_t kByteHighs = 0x8080808080808080u;

// Marks, by its top bit, each byte of a little-endian word that is an ASCII
// digit. Each byte is tested on its own: its low seven bits plus 0x50 reach
// 0x80 from '0' on and plus 0x46 from ':' on, and neither sum can carry into
// the next byte; a byte with its own top bit set is no digit.
constexpr std::uint64_t DigitByteMarks(std::uint64_t word) {
    const std::uint64_t low7 = word & 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t fromZero = low7 + 0x5050505050505050u;
    const std::uint64_t fromColon = low7 + 0x4646464646464646u;
    return fromZero & ~fromColon & ~word & kByteHighs;
}

// Marks, by its top bit, each zero byte of a word, each byte on its own: the
// low seven bits plus 0x7F reach 0x80 unless they are all zero, and cannot
// carry into the next byte.
constexpr std::uint64_t ExactZeroByteMarks(std::uint64_t word) {
    return ~(((word & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu) | word) & kByteHighs;
}

// The top bits of the eight bytes as eight bits, byte i to bit i. The
// multiplier has one term per byte that moves byte i's bit to bit 56 + i;
// every other product of bit and term lands on a bit of its own below bit 56,
// so nothing carries into the result.
constexpr unsigned ByteMarksToBits(std::uint64_t marks) {
    return static_cast<unsigned>(((marks >> 7) * 0x0102040810204080u) >> 56);
}

// The value of the first count (0 to 8) bytes of the word, which are digits.
// Shifting them up to the top leaves zero digits in front of them; what the
// subtraction borrows at a byte that is no digit only runs upwards, into the
// bytes the shift drops.
[[gnu::always_inline]] constexpr std::uint64_t LeadingDigitsValue(std::uint64_t word, int count) {
    if (count == 0) return 0;
    return DigitBytesValue((word - kAsciiZeros) << (64 - 8 * count));
}

// 10^0 .. 10^19, the scale of a significand when digits are appended to it.
constexpr std::uint64_t kDigitScale[kMaxSignificandDigits + 1] = {1u,
                                                                  10u,
                                                                  100u,
                                                                  1000u,
                                                                  10000u,
                                                                  100000u,
                                                                  1000000u,
                                                                  10000000u,
                                                                  100000000u,
                                                                  1000000000u,
                                                                  10000000000u,
                                                                  100000000000u,
                                                                  1000000000000u,
                                                                  10000000000000u,
                                                                  100000000000000u,
                                                                  1000000000000000u,
                                                                  10000000000000000u,
                                                                  100000000000000000u,
                                                                  1000000000000000000u,
                                                                  10000000000000000000u};

// Compile-time checks of the byte tricks: every byte value at every position
// of a word among digits, with the other bytes digits, 0x00 or 0xFF, marked
// as digit and as zero byte exactly where it is one; and the
// digit values of every count.
constexpr bool DigitTricksHold() {
    for (int position = 0; position < 8; ++position) {
        for (int byte = 0; byte < 256; ++byte) {
            for (const std::uint64_t others : {std::uint64_t{0x3530353035303530u}, std::uint64_t{0}, ~std::uint64_t{0}}) {
                const std::uint64_t word = (others & ~(std::uint64_t{0xFF} << (8 * position))) |
                                           static_cast<std::uint64_t>(byte) << (8 * position);
                unsigned want = 0;
                for (int k = 0; k < 8; ++k) {
                    const std::uint64_t b = (word >> (8 * k)) & 0xFF;
                    if (b >= '0' && b <= '9') want |= 1u << k;
                }
                if (ByteMarksToBits(DigitByteMarks(word)) != want) return false;
                unsigned zeros = 0;
                for (int k = 0; k < 8; ++k) {
                    if (((word >> (8 * k)) & 0xFF) == 0) zeros |= 1u << k;
                }
                if (ByteMarksToBits(ExactZeroByteMarks(word)) != zeros) return false;
            }
        }
    }
    const std::uint64_t digits = 0x3837363534333231u;  // "12345678"
    std::uint64_t value = 0;
    for (int count = 0; count <= 8; ++count) {
        if (LeadingDigitsValue(digits, count) != value) return false;
        value = value * 10 + static_cast<std::uint64_t>(count + 1);
    }
    for (int k = 1; k <= kMaxSignificandDigits; ++k) {
        if (kDigitScale[k] != kDigitScale[k - 1] * 10) return false;
    }
    return true;
}
static_assert(DigitTricksHold());

// What the quick pass makes of a text: read, turned down for certain, or
// left to the full procedure.
enum class Verdict { Read, Rejected, Undecided };

// The quick pass stopped, with digits read, on a byte that can neither go on
// the number nor end it there: neither a digit nor an exponent mark after
// the digits, nor a digit in the exponent. The full procedure turns the text
// down as well wherever it keeps that byte in place: the thousands separator
// (when it differs from the decimal one) is refused anywhere before the
// first NUL, which no byte before the stop is; a byte above 0x20 is neither
// a NUL nor trimmed; and in a text without NUL whose last byte is above 0x20
// no trimming reaches any byte inside it. Only a blank, control byte or NUL
// that may begin the text's trimmed or cut-off end is left to the procedure.
[[gnu::always_inline]] constexpr Verdict StopVerdict(char stop, bool endsKept, char point, char thousand) {
    const bool refusedSeparator = stop == thousand && thousand != point;
    return refusedSeparator || static_cast<unsigned char>(stop) > 0x20 || endsKept ? Verdict::Rejected
                                                                                  : Verdict::Undecided;
}

// The quick pass found no digit: first is the byte after the sign, if any,
// and wordLength the number of bytes from there to the end. Only the words
// "inf" and "nan", a text that the trimming or a NUL may shorten, and the
// procedure's own readings of a bare point or exponent mark ("E5" is zero)
// can still be taken; anything else after an optional sign is turned down by
// the procedure too. A word must be three bytes long unless trimming or a NUL
// shortens the text (endsKept false). After a sign, a blank or control byte
// (not the point) is kept or trimmed away with all that follows: either way
// no number is left behind the sign.
[[gnu::always_inline]] constexpr Verdict NoDigitsVerdict(char first, bool signed_, std::size_t wordLength, bool endsKept, char point) {
    const char lower = LowerAscii(first);
    if (first == point || lower == 'e') return Verdict::Undecided;
    if (lower == 'i' || lower == 'n') return endsKept && wordLength != 3 ? Verdict::Rejected : Verdict::Undecided;
    return static_cast<unsigned char>(first) > 0x20 || signed_ ? Verdict::Rejected : Verdict::Undecided;
}

// For a text of at most 16 bytes in two words, zero-padded above: no NUL in
// it and its last byte above 0x20, so that neither cutting at a NUL nor
// trimming takes anything off it. False for the empty text.
[[gnu::always_inline]] inline bool EndsKept(std::uint64_t low, std::uint64_t high, std::size_t length) {
    if (length == 0) return false;
    const unsigned zeros = ByteMarksToBits(ExactZeroByteMarks(low)) | ByteMarksToBits(ExactZeroByteMarks(high)) << 8;
    const std::size_t last = length - 1;
    const std::uint64_t lastWord = last < 8 ? low : high;
    return (zeros & ((1u << length) - 1)) == 0 && static_cast<unsigned char>(lastWord >> (8 * (last & 7))) > 0x20;
}

// A text of 8 to kShortLength bytes, held in a 128-bit integer, zero-padded
// above, with the bit mask of its digit bytes.
constexpr std::size_t kShortLength = 15;

class ShortText {
public:
    ShortText(const char* t, std::size_t length) {
        // Two overlapping loads instead of a loop over the bytes: bytes 8 and
        // on come down from the text's last eight, shifted by 8 to 64 bits in
        // two halves, each below 64.
        const std::uint64_t low = LoadEight(t);
        const unsigned shift = 8 * static_cast<unsigned>(16 - length);
        const std::uint64_t high = LoadEight(t + length - 8) >> (shift / 2) >> (shift - shift / 2);
        bytes_ = static_cast<unsigned __int128>(high) << 64 | low;
        digitBits_ = ByteMarksToBits(DigitByteMarks(low)) | std::uint64_t{ByteMarksToBits(DigitByteMarks(high))} << 8;
    }
    // The eight bytes from pos (at most the text's length), zero beyond the text.
    std::uint64_t At(std::size_t pos) const { return static_cast<std::uint64_t>(bytes_ >> (8 * pos)); }
    // Bit i set when byte i is a digit; none from bit 16 on.
    std::uint64_t DigitBits() const { return digitBits_; }
    [[gnu::always_inline]] bool EndsKept(std::size_t length) const { return numtext::EndsKept(At(0), At(8), length); }

private:
    unsigned __int128 bytes_;
    std::uint64_t digitBits_;
};

// A word shifted up by 0 to 8 bytes, in two halves so that 8 bytes (64 bits,
// beyond what one shift may take) gives zero.
constexpr std::uint64_t ShiftUpBytes(std::uint64_t word, std::size_t bytes) { return word << (4 * bytes) << (4 * bytes); }
// The word's first count (0 to 8) bytes, the others zero.
constexpr std::uint64_t FirstBytes(std::uint64_t word, std::size_t count) {
    return word & ~ShiftUpBytes(~std::uint64_t{0}, count);
}

// The common entry text in one quick pass: a sign, at most 19 digits with
// the point somewhere among them, and an exponent of one to four digits.
// This is the pass for texts longer than kShortLength; ParseShort and
// ParseTiny take the same texts, with the same results, for shorter ones.
// Declines (returns false) everything else, which the full parser then
// reads. On what it accepts it gives the full parser's result: with no
// rounding digit the leading zeros it counts along add nothing to the
// significand, and every fraction digit lowers the scale in both.
//
// The signs are taken by comparisons that move the position rather than by
// branches: in texts of mixed signs a branch there is a guess the processor
// loses half the time.
[[gnu::always_inline]] inline bool ParseSimple(const char* t, std::size_t length, Decimal& out, char point) {
    if (length == 0) return false;
    out.negative = t[0] == '-';
    std::size_t pos = SignLength(t[0]);
    std::uint64_t significand = 0;
    // Digits up to the first non-digit; the significand may wrap when there
    // are more than 19, which the count below then declines.
    auto readDigits = [&]() __attribute__((always_inline)) {
        const std::size_t start = pos;
        while (pos + 8 <= length) {
            const std::uint64_t chunk = LoadEight(t + pos);
            if (!AreEightDigits(chunk)) break;
            significand = significand * 100000000u + EightDigitsValue(chunk);
            pos += 8;
        }
        for (; pos < length && IsDigit(t[pos]); ++pos) significand = significand * 10 + static_cast<unsigned>(t[pos] - '0');
        return static_cast<int>(pos - start);
    };
    int digits = readDigits();
    int adjustment = 0;
    if (pos < length && t[pos] == point) {
        ++pos;
        const int fractionDigits = readDigits();
        digits += fractionDigits;
        adjustment = -fractionDigits;
    }
    // More digits would need rounding (and may have wrapped the significand).
    if (digits == 0 || digits > kMaxSignificandDigits) return false;

    int exponent = 0;
    if (pos < length) {
        if (t[pos] != 'E' && t[pos] != 'e') return false;
        ++pos;
        if (pos == length) return false;
        const bool exponentNegative = t[pos] == '-';
        pos += SignLength(t[pos]);
        // What is left must be the exponent's one to four digits, so their
        // count is known; they are the top bytes of the text's last eight
        // (it has more than kShortLength), tested and read there at once
        // rather than by a loop whose end a random mix of lengths hides.
        const std::size_t exponentDigits = length - pos;
        if (exponentDigits == 0 || exponentDigits > 4) return false;
        const std::uint64_t tail = LoadEight(t + length - 8);
        const std::uint64_t exponentBytes = ShiftUpBytes(~std::uint64_t{0}, 8 - exponentDigits);
        if ((DigitByteMarks(tail) & exponentBytes) != (kByteHighs & exponentBytes)) return false;
        const int magnitude = static_cast<int>(DigitBytesValue(tail & 0x0F0F0F0F0F0F0F0Fu & exponentBytes));
        exponent = exponentNegative ? -magnitude : magnitude;
    }
    out.significand = significand;
    out.scale = DecimalScale(adjustment, exponent);
    return true;
}

// The value of count (at most kShortLength) digits from pos.
[[gnu::always_inline]] inline std::uint64_t DigitRunValue(const ShortText& text, std::size_t pos, int count) {
    if (count <= 8) return LeadingDigitsValue(text.At(pos), count);
    return EightDigitsValue(text.At(pos)) * kDigitScale[count - 8] + LeadingDigitsValue(text.At(pos + 8), count - 8);
}

// ParseSimple for a text of 8 to kShortLength bytes, accepting the same texts
// with the same result, and turning down for certain some that ParseSimple
// leaves to the full procedure.
//
// Where each part of the text begins and ends comes from one bit mask of
// its digit bytes, so texts of mixed shapes in a random order cost no
// mispredicted branch per digit; the text lies in registers, so finding a
// part waits on no load.
[[gnu::always_inline]] inline Verdict ParseShort(const ShortText& text, std::size_t length, Decimal& out, char point,
                                                 char thousand) {
    // Bits past the text are no digits, so every run ends.
    const std::uint64_t nonDigits = ~text.DigitBits();
    auto runEnd = [&](std::size_t from) { return from + static_cast<std::size_t>(std::countr_zero(nonDigits >> from)); };
    auto byteAt = [&](std::size_t pos) { return static_cast<char>(text.At(pos) & 0xFF); };

    const char first = byteAt(0);
    out.negative = first == '-';
    const std::size_t integerStart = SignLength(first);
    const std::size_t integerEnd = runEnd(integerStart);
    // Without a point the fraction is empty: it starts on the character that
    // ended the integer digits, which is no digit.
    const std::size_t fractionStart = integerEnd + static_cast<std::size_t>(byteAt(integerEnd) == point);
    const std::size_t fractionEnd = runEnd(fractionStart);
    const int integerDigits = static_cast<int>(integerEnd - integerStart);
    const int fractionDigits = static_cast<int>(fractionEnd - fractionStart);
    const int digits = integerDigits + fractionDigits;
    if (digits == 0) {
        return NoDigitsVerdict(byteAt(integerStart), integerStart != 0, length - integerStart, text.EndsKept(length), point);
    }

    int exponent = 0;
    if (fractionEnd != length) {
        const char mark = byteAt(fractionEnd);
        if (mark != 'E' && mark != 'e') return StopVerdict(mark, text.EndsKept(length), point, thousand);
        const char sign = byteAt(fractionEnd + 1);
        const std::size_t exponentStart = fractionEnd + 1 + SignLength(sign);
        const std::size_t exponentEnd = runEnd(exponentStart);
        const int exponentDigits = static_cast<int>(exponentEnd - exponentStart);
        if (exponentEnd != length) return StopVerdict(byteAt(exponentEnd), text.EndsKept(length), point, thousand);
        // A mark as the last byte has no exponent to read; a sign after it
        // leaves an empty one, which the procedure reads as 0.
        if (exponentDigits == 0) return exponentStart == fractionEnd + 1 ? Verdict::Rejected : Verdict::Undecided;
        if (exponentDigits > 4) return Verdict::Undecided;
        const int magnitude = static_cast<int>(LeadingDigitsValue(text.At(exponentStart), exponentDigits));
        exponent = WithSign(magnitude, sign == '-');
    }
    // More digits would need rounding.
    if (digits > kMaxSignificandDigits) return Verdict::Undecided;
    out.significand = DigitRunValue(text, integerStart, integerDigits) * kDigitScale[fractionDigits] +
                      DigitRunValue(text, fractionStart, fractionDigits);
    out.scale = DecimalScale(-fractionDigits, exponent);
    return Verdict::Read;
}

// A text of at most seven bytes in one word, zero-padded above, by two
// overlapping loads of four (or three single bytes) instead of a loop.
inline std::uint64_t LoadTinyText(const char* t, std::size_t length) {
    auto loadFour = [](const char* p) {
        std::uint32_t four;
        std::memcpy(&four, p, sizeof four);
        return std::uint64_t{four};
    };
    auto byte = [](char c) { return std::uint64_t{static_cast<unsigned char>(c)}; };
    if (length >= 4) return loadFour(t) | loadFour(t + length - 4) << (8 * (length - 4));
    if (length == 0) return 0;
    return byte(t[0]) | byte(t[length / 2]) << (8 * (length / 2)) | byte(t[length - 1]) << (8 * (length - 1));
}

// ParseSimple for a text of at most seven bytes, held in one word: the same
// texts accepted with the same result. As in ParseShort the parts are found
// from marks, here the byte marks themselves, since the word's last byte is
// always past the text and so ends every run; and the digits before and
// after the point are joined into one run of at most seven digit bytes (a
// digit byte's low nibble is its value), which one DigitBytesValue reads.
[[gnu::always_inline]] inline Verdict ParseTiny(std::uint64_t word, std::size_t length, Decimal& out, char point,
                                                char thousand) {
    const std::uint64_t nonDigits = ~DigitByteMarks(word) & kByteHighs;
    // Zero bytes past the text never match: the point is no NUL.
    const std::uint64_t points = ExactZeroByteMarks(word ^ (kByteOnes * static_cast<unsigned char>(point)));
    auto runEnd = [&](std::size_t from) {
        return from + static_cast<std::size_t>(std::countr_zero(nonDigits >> (8 * from))) / 8;
    };

    const char first = static_cast<char>(word & 0xFF);
    out.negative = first == '-';
    const std::size_t integerStart = SignLength(first);
    const std::size_t integerEnd = runEnd(integerStart);
    // The fraction's end is found from the first point, whose place does not
    // wait for the integer digits' end; the point counts only where they end
    // (before it stand only the sign and digits, neither of which it can be).
    // Without a point the fraction is empty. (Its place is then 8, which the
    // "& 7" keeps within the word for the unused run after it.)
    const std::size_t firstPoint = static_cast<std::size_t>(std::countr_zero(points)) / 8;
    const bool hasPoint = firstPoint == integerEnd;
    const std::size_t afterPoint = (firstPoint & 7) + 1;
    const std::size_t runAfterPoint = runEnd(afterPoint);
    const std::size_t fractionStart = hasPoint ? afterPoint : integerEnd;
    const std::size_t fractionEnd = hasPoint ? runAfterPoint : integerEnd;
    const std::size_t integerDigits = integerEnd - integerStart;
    const std::size_t fractionDigits = fractionEnd - fractionStart;
    const std::size_t digits = integerDigits + fractionDigits;  // at most 7
    auto byteAt = [&](std::size_t pos) { return static_cast<char>((word >> (8 * pos)) & 0xFF); };
    auto endsKept = [&]() __attribute__((always_inline)) { return EndsKept(word, 0, length); };
    if (digits == 0) return NoDigitsVerdict(byteAt(integerStart), integerStart != 0, length - integerStart, endsKept(), point);

    int exponent = 0;
    if (fractionEnd != length) {
        const char mark = byteAt(fractionEnd);
        if (mark != 'E' && mark != 'e') return StopVerdict(mark, endsKept(), point, thousand);
        const char sign = byteAt(fractionEnd + 1);
        const std::size_t exponentStart = fractionEnd + 1 + SignLength(sign);
        const std::size_t exponentEnd = runEnd(exponentStart);
        const int exponentDigits = static_cast<int>(exponentEnd - exponentStart);
        if (exponentEnd != length) return StopVerdict(byteAt(exponentEnd), endsKept(), point, thousand);
        if (exponentDigits == 0) return exponentStart == fractionEnd + 1 ? Verdict::Rejected : Verdict::Undecided;
        if (exponentDigits > 4) return Verdict::Undecided;
        const int magnitude = static_cast<int>(LeadingDigitsValue(word >> (8 * exponentStart), exponentDigits));
        exponent = WithSign(magnitude, sign == '-');
    }
    const std::uint64_t integer = FirstBytes(word >> (8 * integerStart), integerDigits);
    const std::uint64_t fraction = FirstBytes(word >> (8 * fractionStart), fractionDigits);
    const std::uint64_t run = (integer | fraction << (8 * integerDigits)) & 0x0F0F0F0F0F0F0F0Fu;
    out.significand = DigitBytesValue(run << (8 * (8 - digits)));
    out.scale = DecimalScale(-static_cast<int>(fractionDigits), exponent);
    return Verdict::Read;
}

// Parses a trimmed text whose decimal separator is already ".".
ParseResult ParseTrimmed(const char* t, std::size_t length, Decimal& out) {
    std::size_t pos = 0;
    if (pos < length && (t[pos] == '+' || t[pos] == '-')) {
        out.negative = t[pos] == '-';
        ++pos;
    }
    if (pos == length) return ParseResult::Rejected;

    const char first = t[pos];
    if (first != '.' && !IsDigit(first) && first != 'E' && first != 'e') {
        if (EqualsIgnoringCase(t + pos, length - pos, "inf")) return ParseResult::Infinity;
        if (EqualsIgnoringCase(t + pos, length - pos, "nan")) return ParseResult::NotANumber;
        return ParseResult::Rejected;
    }

    DigitAccumulator digits;
    while (pos < length && t[pos] == '0') ++pos;
    AddDigits(t, length, pos, digits, false);
    if (pos < length && t[pos] == '.') {
        ++pos;
        if (digits.count == 0) {
            while (pos < length && t[pos] == '0') {
                --digits.adjustment;
                ++pos;
            }
        }
        AddDigits(t, length, pos, digits, true);
    }

    int exponent = 0;
    if (pos < length) {
        if (t[pos] != 'E' && t[pos] != 'e') return ParseResult::Rejected;
        ++pos;
        if (pos == length) return ParseResult::Rejected;
        bool exponentNegative = false;
        if (t[pos] == '+' || t[pos] == '-') {
            exponentNegative = t[pos] == '-';
            ++pos;
        }
        for (; pos < length; ++pos) {
            if (!IsDigit(t[pos])) return ParseResult::Rejected;
            if (exponent < kExponentSaturation) exponent = exponent * 10 + (t[pos] - '0');
        }
        if (exponentNegative) exponent = -exponent;
    }

    out.significand = digits.RoundedSignificand();
    out.scale = DecimalScale(digits.adjustment, exponent);
    return ParseResult::Finite;
}

// The power 10^scale for kSmallestScale <= scale <= kLargestScale: a coarse
// power at or above scale, reduced by 10^-d with 0 <= d < 18.
constexpr BinaryForm PowerOfTen(int scale) {
    const int index = scale <= detail::kCoarseFirstPower
                          ? 0
                          : (scale - detail::kCoarseFirstPower + detail::kCoarseStep - 1) / detail::kCoarseStep;
    const int reduction = detail::kCoarseFirstPower + detail::kCoarseStep * index - scale;
    if (reduction == 0) return detail::kPow10Coarse[index];
    if (index == detail::kCoarseIndexOfOne) return detail::kPow10Reduce[reduction];
    return detail::RoundedProduct(detail::kPow10Coarse[index], detail::kPow10Reduce[reduction]);
}

// Every power the reader can use, each made by PowerOfTen itself at compile
// time, so a look-up gives the same bits as the two-step reduction.
constexpr int kScaleCount = kLargestScale - kSmallestScale + 1;
constexpr std::array<BinaryForm, kScaleCount> MakeScaleTable() {
    std::array<BinaryForm, kScaleCount> table{};
    for (int scale = kSmallestScale; scale <= kLargestScale; ++scale) table[scale - kSmallestScale] = PowerOfTen(scale);
    return table;
}
constexpr std::array<BinaryForm, kScaleCount> kPowerOfTenByScale = MakeScaleTable();

// Rounds a normalised form to 53 bits (ties to even) and packs the IEEE bits
// without the sign.
// The round-up is added as a 0 or 1, not branched on: its outcome is as good
// as random.
[[gnu::always_inline]] inline std::uint64_t PackMagnitude(BinaryForm form) {
    const std::uint64_t sig = form.significand;
    std::uint64_t rounded = sig >> 11;
    const bool halfBit = (sig & (std::uint64_t{1} << 10)) != 0;
    const bool lowerBitsZero = (sig & 0x3FFu) == 0;
    const bool keptBitOdd = (sig & (std::uint64_t{1} << 11)) != 0;
    rounded += static_cast<std::uint64_t>(halfBit & (!lowerBitsZero | keptBitOdd));
    int binaryExponent = form.exponent;
    if (rounded == (std::uint64_t{1} << 53)) {
        rounded >>= 1;
        ++binaryExponent;
    }
    const int biased = binaryExponent + kExponentBiasForForm;

    if (biased > kMaxBiasedExponent) return kInfinityBits;
    if (biased >= 1) return (static_cast<std::uint64_t>(biased) << 52) + (rounded - kHiddenBit);
    if (biased < kSubnormalLimit) return 0;

    // Subnormal: shift out k bits with ties to even. Adding (not ORing) the
    // fraction lets a carry into bit 52 become the smallest normal number.
    const int k = 1 - biased;  // 1..53
    std::uint64_t fraction = rounded >> k;
    const bool dropHalf = ((rounded >> (k - 1)) & 1) != 0;
    const bool dropRestZero = k == 1 || (rounded & ((std::uint64_t{1} << (k - 1)) - 1)) == 0;
    const bool keptOdd = ((rounded >> k) & 1) != 0;
    if (dropHalf && !(dropRestZero && !keptOdd)) ++fraction;
    return fraction;
}

// The scale limits +-kScaleLimit lie beyond the table on either side, so the
// two range tests also cover certain overflow and underflow.
[[gnu::always_inline]] inline std::uint64_t DecimalToBits(const Decimal& d) {
    static_assert(-kScaleLimit < kSmallestScale && kLargestScale < kScaleLimit);
    const std::uint64_t sign = d.negative ? kSignBit : 0;
    if (d.significand == 0 || d.scale < kSmallestScale) return sign;
    if (d.scale > kLargestScale) return sign | kInfinityBits;

    const int shift = std::countl_zero(d.significand);
    const BinaryForm form{d.significand << shift, -shift};
    // Scale 0 keeps the form as it is (a product with 1 could change its
    // lowest bit). The product is made anyway and the choice is a select,
    // since texts with and without decimals come in any order.
    const BinaryForm scaled = detail::RoundedProduct(form, kPowerOfTenByScale[d.scale - kSmallestScale]);
    const bool unscaled = d.scale == 0;
    return sign | PackMagnitude({unscaled ? form.significand : scaled.significand,
                                 unscaled ? form.exponent : scaled.exponent});
}


// Marks the zero bytes of a little-endian word: non-zero exactly when one
// byte is zero, and the lowest marked byte is the first zero byte (marks
// above it may be spurious, so only the lowest is used as a position).
constexpr std::uint64_t ZeroByteMarks(std::uint64_t word) { return (word - kByteOnes) & ~word & kByteHighs; }

constexpr std::size_t FirstMarkedByte(std::uint64_t marks) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

// The last remaining < 8 bytes from position i, zero-padded above. A text of
// eight bytes or more gives them by one load that ends at the text's end.
std::uint64_t LoadPartial(std::string_view text, std::size_t i) {
    const std::size_t remaining = text.size() - i;
    if (remaining == 0) return 0;
    if (text.size() >= 8) return LoadEight(text.data() + text.size() - 8) >> (8 * (8 - remaining));
    std::uint64_t word = 0;
    for (std::size_t k = remaining; k-- > 0;) word = word << 8 | static_cast<unsigned char>(text[i + k]);
    return word;
}

// What the reader needs to know of the whole text, found in one pass of
// eight bytes at a time: where it ends (its first NUL), whether it holds the
// thousands separator or ".", and where its first decimal separator is.
struct TextScan {
    std::size_t length = 0;
    bool hasThousand = false;
    bool hasPoint = false;
    std::size_t firstDecimal = std::string_view::npos;
};

TextScan ScanText(std::string_view text, char decimalSeparator, char thousandSeparator) {
    TextScan scan;
    const std::uint64_t thousandWord = kByteOnes * static_cast<unsigned char>(thousandSeparator);
    const std::uint64_t pointWord = kByteOnes * static_cast<unsigned char>('.');
    const std::uint64_t decimalWord = kByteOnes * static_cast<unsigned char>(decimalSeparator);
    for (std::size_t i = 0;; i += 8) {
        const std::size_t remaining = text.size() - i;
        // The last, partial word is padded with zero bytes, which then stand
        // for the end of the text just as a NUL inside it does.
        const std::uint64_t word = remaining >= 8 ? LoadEight(text.data() + i) : LoadPartial(text, i);
        const std::uint64_t ends = ZeroByteMarks(word);
        const std::size_t valid = ends != 0 ? FirstMarkedByte(ends) : 8;
        const std::uint64_t inText = valid == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * valid)) - 1;
        // A spurious mark only ever sits above a true match, so masking to
        // the bytes before the end keeps the answers exact.
        scan.hasThousand |= (ZeroByteMarks(word ^ thousandWord) & inText) != 0;
        scan.hasPoint |= (ZeroByteMarks(word ^ pointWord) & inText) != 0;
        if (scan.firstDecimal == std::string_view::npos) {
            const std::uint64_t marks = ZeroByteMarks(word ^ decimalWord) & inText;
            if (marks != 0) scan.firstDecimal = i + FirstMarkedByte(marks);
        }
        if (ends != 0 || remaining == 8) {
            scan.length = i + valid;
            return scan;
        }
    }
}

// A separator that cannot be taken for a digit, a sign or an exponent mark.
constexpr bool IsPlainSeparator(char c) { return c != '\0' && !IsDigit(c) && c != '+' && c != '-' && c != 'E' && c != 'e'; }

// The whole procedure on a text, without the quick pass: false when the
// text is rejected. Raising the error is left to the public functions, so
// that it leaves from the frame the caller called.
bool ReadByProcedure(std::string_view text, double& value) {
    const char decimalSeparator = NumberSettings.DecimalSeparator;
    const char thousandSeparator = NumberSettings.ThousandSeparator;

    const TextScan scan = ScanText(text, decimalSeparator, thousandSeparator);
    const std::string_view s = text.substr(0, scan.length);
    const std::size_t pointAt = scan.firstDecimal;

    if (thousandSeparator != decimalSeparator && scan.hasThousand) return false;
    if (decimalSeparator != '.' && scan.hasPoint) return false;

    // The first decimal separator stands for "."; later ones stay as they are.
    auto at = [&](std::size_t i) { return i == pointAt ? '.' : s[i]; };

    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsTrimmable(at(begin))) ++begin;
    while (end > begin && IsTrimmable(at(end - 1))) --end;
    if (end - begin > kMaxTrimmedLength) return false;

    char trimmed[kMaxTrimmedLength];
    const std::size_t length = end - begin;
    std::memcpy(trimmed, s.data() + begin, length);
    if (pointAt >= begin && pointAt < end) trimmed[pointAt - begin] = '.';

    Decimal decimal;
    switch (ParseTrimmed(trimmed, length, decimal)) {
        case ParseResult::Rejected:
            return false;
        case ParseResult::Infinity:
            value = std::bit_cast<double>((decimal.negative ? kSignBit : 0) | kInfinityBits);
            return true;
        case ParseResult::NotANumber:
            value = std::bit_cast<double>(kNanBits);
            return true;
        case ParseResult::Finite:
            break;
    }
    value = std::bit_cast<double>(DecimalToBits(decimal));
    return true;
}

// The quick pass where it applies, else the whole procedure.
[[gnu::always_inline]] inline bool Read(std::string_view text, double& value) {
    const char decimalSeparator = NumberSettings.DecimalSeparator;
    const char thousandSeparator = NumberSettings.ThousandSeparator;

    // Shortcut for the usual entry text: with separators that the number
    // syntax cannot mistake for its own characters, a text that the quick
    // pass reads as it stands (the decimal separator taken for ".") holds no thousands
    // separator, no stray ".", no second decimal separator, no NUL and
    // nothing to trim, so the full procedure would give the same value.
    // A short text that it stops on, where the procedure would stop and turn
    // it down as well, is turned down at once (see StopVerdict), which is
    // most of what users get wrong; anything else, the words included, takes
    // the full procedure.
    if (IsPlainSeparator(decimalSeparator) && IsPlainSeparator(thousandSeparator) &&
        text.size() <= kMaxTrimmedLength) {
        Decimal decimal;
        const std::size_t length = text.size();
        const Verdict verdict =
            length < 8 ? ParseTiny(LoadTinyText(text.data(), length), length, decimal, decimalSeparator, thousandSeparator)
            : length <= kShortLength
                ? ParseShort(ShortText(text.data(), length), length, decimal, decimalSeparator, thousandSeparator)
                : (ParseSimple(text.data(), length, decimal, decimalSeparator) ? Verdict::Read : Verdict::Undecided);
        if (verdict == Verdict::Read) [[likely]] {
            value = std::bit_cast<double>(DecimalToBits(decimal));
            return true;
        }
        if (verdict == Verdict::Rejected) return false;
    }
    return ReadByProcedure(text, value);
}

// The message in one allocation.
std::string InvalidFloatMessage(std::string_view text) {
    constexpr std::string_view kOpening = "\"";
    constexpr std::string_view kClosing = "\" is an invalid float";
    std::string message;
    message.reserve(kOpening.size() + text.size() + kClosing.size());
    message.append(kOpening).append(text).append(kClosing);
    return message;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : ConversionError(InvalidFloatMessage(text), WholeMessage{}) {}

ConversionError::ConversionError(std::string message, WholeMessage)
    : std::runtime_error(message), message_(std::move(message)) {}

namespace detail {

double ReadNumberByProcedure(std::string_view text) {
    double value;
    if (!ReadByProcedure(text, value)) throw ConversionError(text);
    return value;
}

// Kept out of ReadNumber, so that ReadNumber's own frame, which a rejection
// is raised from and unwound through, stays as small as a frame can be.
[[gnu::noinline]] bool TryReadNumber(std::string_view text, double& value) { return Read(text, value); }

}  // namespace detail

double ReadNumber(std::string_view text) {
    double value;
    if (detail::TryReadNumber(text, value)) [[likely]] return value;
    throw ConversionError(text);
}

}  // namespace numtext
