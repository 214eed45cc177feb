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

#include "numtext/bit_cast.h"
#include "numtext/binary_form.h"
#include "numtext/numtext.h"
#include "numtext/read_number_detail.h"

namespace numtext {

namespace {

using detail::BinaryForm;

constexpr std::size_t kMaxTrimmedLength = 255;
constexpr int kMaxSignificandDigits = 19;
constexpr int kRoundingDigitIndex = kMaxSignificandDigits + 1;
// The greatest significand of kMaxSignificandDigits digits.
constexpr std::uint64_t kDigitsMax = 9999999999999999999u;
// Exponent digits stop counting once the exponent reaches this value.
constexpr int kExponentSaturation = 100000;
// Decimal scales at or beyond +-kScaleLimit are certain overflow / underflow.
constexpr int kScaleLimit = 1000;
// Beyond these scales the coarse table cannot reach and the result is fixed:
// the largest coarse power, and the smallest one reduced as far as it goes.
constexpr int kLargestScale = detail::kCoarseFirstPower + detail::kCoarseStep * (detail::kCoarseCount - 1);
constexpr int kSmallestScale = detail::kCoarseFirstPower - (detail::kReduceCount - 1);

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000u;
constexpr std::uint64_t kNanBits = 0xFFF8000000000000u;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
// Biased exponent of a form whose significand has its top bit set: the
// significand's own scale (its top bit is 2^63) plus the IEEE bias.
constexpr int kIeeeExponentBias = 1023;
constexpr int kExponentBiasForForm = detail::kFormSignificandBits - 1 + kIeeeExponentBias;
constexpr int kMaxBiasedExponent = 2046;
constexpr int kSubnormalLimit = -52;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The value of a digit, and above 9 for any other byte.
constexpr unsigned DigitValue(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'}; }
static_assert(DigitValue('0') == 0 && DigitValue('9') == 9 && DigitValue('/') > 9 && DigitValue(':') > 9 &&
              DigitValue('\0') > 9 && DigitValue('\xB0') > 9);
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

// 1 when the condition holds, else 0, chosen by a branch: the compiler
// would otherwise compute it from the condition's bytes. Where texts come
// in one shape after another the branch is foreseen, so what follows need
// not wait for those bytes to be loaded and compared; a short text's time
// is mostly that wait.
[[gnu::always_inline]] inline std::size_t KeptAsBranch(bool condition) {
    std::size_t one = 0;
    if (condition) {
        one = 1;
        // Opaque to the compiler, which therefore cannot compute it
        // without the branch.
        asm volatile("" : "+r"(one));
    }
    return one;
}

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

constexpr std::uint64_t kAsciiZeros = 0x3030303030303030u;

// Eight ASCII bytes, loaded little-endian, that are all digits: no byte
// below '0' (its difference from '0' would set its top bit) and none above
// '9' (its sum with 0x46 would). The lowest byte that is no digit has only
// digits below it, so nothing borrows or carries into it; what it borrows
// or carries itself only runs upwards. The difference is the one that
// EightDigitsValue takes, so the compiler makes it once for both.
constexpr bool AreEightDigits(std::uint64_t chunk) {
    return (((chunk - kAsciiZeros) | (chunk + 0x4646464646464646u)) & 0x8080808080808080u) == 0;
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

// Compile-time checks of the eight-digit tricks: every byte value at every
// position of a word of digits makes it eight digits exactly when it is a
// digit, and every digit at every position weighs its power of ten.
constexpr bool EightDigitTricksHold() {
    const std::uint64_t fives = 0x3535353535353535u;  // "55555555"
    std::uint64_t weight = 10000000;
    for (int position = 0; position < 8; ++position, weight /= 10) {
        const int shift = 8 * position;
        for (int byte = 0; byte < 256; ++byte) {
            const std::uint64_t word = (fives & ~(std::uint64_t{0xFF} << shift)) | static_cast<std::uint64_t>(byte) << shift;
            const bool digit = byte >= '0' && byte <= '9';
            if (AreEightDigits(word) != digit) return false;
            if (digit && EightDigitsValue(word) != 55555555u + (static_cast<std::uint64_t>(byte - '0') - 5) * weight) {
                return false;
            }
        }
    }
    return true;
}
static_assert(EightDigitTricksHold());

// What the quick pass makes of a text: read; turned down for certain; stopped,
// with digits read, on a byte that can neither go on the number nor end it
// there; stopped on finding no digit; or left to the full procedure.
enum class Outcome { Read, Rejected, Stopped, NoDigits, Undecided };

struct QuickResult {
    Outcome outcome;
    // Stopped: the place of the byte stopped on; NoDigits: the place of the
    // first byte after the sign, if any.
    std::size_t at;
};

// The quick pass: a sign, at most 19 digits with the point somewhere among
// them, and an exponent of one to four digits, the whole text and nothing
// else. On what it reads it gives the full procedure's result: the text
// holds no thousands separator, no stray ".", no second point, no NUL and
// nothing to trim, and with no rounding digit the leading zeros it counts
// along add nothing to the significand, while every fraction digit lowers
// the scale in both. What it stops on is judged by ReadAfterStop. The text
// is not empty; with kEightAtOnce, for long texts, it has eight bytes at
// least, and runs of digits are taken eight at once where eight remain and
// the exponent from the text's last eight bytes.
template <bool kEightAtOnce>
[[gnu::always_inline]] inline QuickResult ParseQuick(const char* t, std::size_t length, Decimal& out, char point) {
    const char* const end = t + length;
    std::uint64_t significand = 0;
    // Appends the run of digits from p to the significand and returns its
    // end. The significand wraps beyond 19 digits, which the count below
    // then declines.
    auto readDigits = [&](const char* p) __attribute__((always_inline)) {
        while (kEightAtOnce && end - p >= 8 && AreEightDigits(LoadEight(p))) {
            significand = significand * 100000000u + EightDigitsValue(LoadEight(p));
            p += 8;
        }
        for (; p != end; ++p) {
            const unsigned digit = DigitValue(*p);
            if (digit > 9) break;
            significand = significand * 10 + digit;
        }
        return p;
    };
    auto stoppedAt = [&](const char* p) { return QuickResult{Outcome::Stopped, static_cast<std::size_t>(p - t)}; };

    // The sign is branched on: where the texts come in one shape after
    // another, the branch lets the digits be loaded before the first byte
    // is known, and that latency is most of what a short text costs.
    const std::size_t signLength = KeptAsBranch(t[0] == '-' || t[0] == '+');
    const char* p = readDigits(t + signLength);
    int digits = static_cast<int>(p - t) - static_cast<int>(signLength);
    int fractionDigits = 0;  // without a point, an empty fraction
    if (p != end && *p == point) {
        const char* const fractionStart = p + 1;
        p = readDigits(fractionStart);
        fractionDigits = static_cast<int>(p - fractionStart);
        digits += fractionDigits;
    }
    if (digits == 0) return {Outcome::NoDigits, signLength};

    int exponent = 0;
    if (p != end) {
        if (*p != 'E' && *p != 'e') return stoppedAt(p);
        ++p;
        // A mark as the last byte has no exponent to read; a sign after it
        // leaves an empty one, which the procedure reads as 0.
        if (p == end) return {Outcome::Rejected, 0};
        const bool exponentNegative = *p == '-';
        p += kEightAtOnce ? SignLength(*p) : KeptAsBranch(exponentNegative || *p == '+');
        const char* const exponentStart = p;
        if constexpr (kEightAtOnce) {
            // What is left, if it is the exponent's one to four digits, is
            // the top of the text's last eight bytes: with the bytes below
            // it taken as zero digits, one word of eight digits holds it,
            // tested and read at once rather than by a loop whose end a mix
            // of exponent lengths hides.
            const auto count = static_cast<std::size_t>(end - p);
            if (count - 1 < 4) {
                const std::uint64_t exponentBytes = ~std::uint64_t{0} << (8 * (8 - count));
                const std::uint64_t word = (LoadEight(end - 8) & exponentBytes) | (kAsciiZeros & ~exponentBytes);
                if (AreEightDigits(word)) {
                    exponent = static_cast<int>(EightDigitsValue(word));
                    p = end;
                }
            }
        }
        for (; p != end; ++p) {
            const unsigned digit = DigitValue(*p);
            if (digit > 9) break;
            if (p - exponentStart == 4) return {Outcome::Undecided, 0};
            exponent = exponent * 10 + static_cast<int>(digit);
        }
        if (p != end) return stoppedAt(p);
        exponent = WithSign(exponent, exponentNegative);
    }
    // More digits would need rounding (and may have wrapped the significand).
    if (digits > kMaxSignificandDigits) return {Outcome::Undecided, 0};
    out.negative = t[0] == '-';
    out.significand = significand;
    // Within +-(9999 + 255), so not pinned to +-kScaleLimit as by
    // DecimalScale: DecimalToBits gives the same bits for any scale beyond
    // its table as for the limit on that side.
    out.scale = exponent - fractionDigits;
    return {Outcome::Read, 0};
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

// Every power the reader can use, each made by detail::PowerOfTen at compile
// time, so a look-up gives the same bits as the two-step reduction.
constexpr int kScaleCount = kLargestScale - kSmallestScale + 1;
constexpr std::array<BinaryForm, kScaleCount> MakeScaleTable() {
    std::array<BinaryForm, kScaleCount> table{};
    for (int scale = kSmallestScale; scale <= kLargestScale; ++scale) table[scale - kSmallestScale] = detail::PowerOfTen(scale);
    return table;
}
constexpr std::array<BinaryForm, kScaleCount> kPowerOfTenByScale = MakeScaleTable();

// Rounds a normalised form to 53 bits (ties to even) and packs the IEEE bits
// without the sign.
// The round-up is added as a 0 or 1, not branched on: its outcome is as good
// as random.
[[gnu::always_inline]] constexpr std::uint64_t PackMagnitude(BinaryForm form) {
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
[[gnu::always_inline]] constexpr std::uint64_t DecimalToBits(const Decimal& d) {
    static_assert(-kScaleLimit < kSmallestScale && kLargestScale < kScaleLimit);
    const std::uint64_t sign = d.negative ? kSignBit : 0;
    // One test for a zero significand and for both ends of the table.
    const auto tableIndex = static_cast<unsigned>(d.scale - kSmallestScale);
    if ((d.significand == 0) | (tableIndex >= static_cast<unsigned>(kScaleCount))) [[unlikely]] {
        return d.significand == 0 || d.scale < kSmallestScale ? sign : sign | kInfinityBits;
    }

    const int shift = std::countl_zero(d.significand);
    const BinaryForm form{d.significand << shift, -shift};
    // Scale 0 keeps the form as it is (a product with 1 could change its
    // lowest bit). The product is made anyway and the choice is a select,
    // since texts with and without decimals come in any order.
    const BinaryForm scaled = detail::RoundedProduct(form, kPowerOfTenByScale[tableIndex]);
    const bool unscaled = d.scale == 0;
    return sign | PackMagnitude({unscaled ? form.significand : scaled.significand,
                                 unscaled ? form.exponent : scaled.exponent});
}

// The form of 1 packs as 1.0; the table's ends are where every result is
// fixed: the least significand times the largest power overflows, the
// greatest times the smallest power underflows.
static_assert(PackMagnitude(detail::kPow10Coarse[detail::kCoarseIndexOfOne]) == 0x3FF0000000000000u);
static_assert(DecimalToBits({false, 1, kLargestScale}) == kInfinityBits);
static_assert(DecimalToBits({false, kDigitsMax, kSmallestScale}) == 0);


constexpr std::uint64_t kByteOnes = 0x0101010101010101u;
constexpr std::uint64_t kByteHighs = 0x8080808080808080u;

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
            value = numtext::BitCast<double>((decimal.negative ? kSignBit : 0) | kInfinityBits);
            return true;
        case ParseResult::NotANumber:
            value = numtext::BitCast<double>(kNanBits);
            return true;
        case ParseResult::Finite:
            break;
    }
    value = numtext::BitCast<double>(DecimalToBits(decimal));
    return true;
}

// Whether both separators are plain, for each byte value at once.
constexpr std::array<bool, 256> MakePlainSeparatorTable() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = IsPlainSeparator(static_cast<char>(c));
    return table;
}
constexpr std::array<bool, 256> kIsPlainSeparator = MakePlainSeparatorTable();

// What becomes of a text that the quick pass stopped on: turned down for
// certain, or left to the full procedure.
enum class Verdict { Rejected, Undecided };

// The quick pass stopped, with digits read, on a byte that can neither go on
// the number nor end it there: neither a digit nor an exponent mark after
// the digits, nor a digit in the exponent. The full procedure turns the text
// down as well wherever it keeps that byte in place: the thousands separator
// (when it differs from the decimal one) is refused anywhere before the
// first NUL, which no byte before the stop is; a byte above 0x20 is neither
// a NUL nor trimmed; and in a text without NUL whose last byte is above 0x20
// no trimming reaches any byte inside it. Only a blank, control byte or NUL
// that may begin the text's trimmed or cut-off end is left to the procedure.
// endsKept() is asked only when the stop byte alone does not decide.
template <typename EndsKept>
[[gnu::always_inline]] constexpr Verdict StopVerdict(char stop, EndsKept endsKept, char point, char thousand) {
    const bool refusedSeparator = stop == thousand && thousand != point;
    return refusedSeparator || static_cast<unsigned char>(stop) > 0x20 || endsKept() ? Verdict::Rejected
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
template <typename EndsKept>
[[gnu::always_inline]] constexpr Verdict NoDigitsVerdict(char first, bool signed_, std::size_t wordLength, EndsKept endsKept,
                                                         char point) {
    const char lower = LowerAscii(first);
    if (first == point || lower == 'e') return Verdict::Undecided;
    if (lower == 'i' || lower == 'n') return wordLength != 3 && endsKept() ? Verdict::Rejected : Verdict::Undecided;
    return static_cast<unsigned char>(first) > 0x20 || signed_ ? Verdict::Rejected : Verdict::Undecided;
}

// A text that the quick pass stopped on: turned down at once where the
// procedure would turn it down as well, else read by the procedure. A
// function of its own, so that the texts the quick pass reads carry neither
// its code nor the registers its call would need saved.
[[gnu::noinline]] bool ReadAfterStop(std::string_view text, double& value, QuickResult stop) {
    const char point = NumberSettings.DecimalSeparator;
    const char thousand = NumberSettings.ThousandSeparator;
    // No NUL from the stop on, and a last byte above 0x20, so that neither
    // cutting at a NUL nor trimming takes anything off the text.
    auto endsKept = [&] {
        return static_cast<unsigned char>(text.back()) > 0x20 && text.find('\0', stop.at) == std::string_view::npos;
    };
    const char at = stop.at < text.size() ? text[stop.at] : '\0';
    const Verdict verdict =
        stop.outcome == Outcome::Stopped
            ? StopVerdict(at, endsKept, point, thousand)
            : NoDigitsVerdict(at, stop.at != 0, text.size() - stop.at, endsKept, point);
    return verdict == Verdict::Undecided && ReadByProcedure(text, value);
}

// The quick pass, then the verdict on what it stopped on or the whole
// procedure, for plain separators and a text of 1 to kMaxTrimmedLength
// bytes (of eight at least where it takes eight bytes at once).
template <bool kEightAtOnce>
[[gnu::always_inline]] inline bool ReadQuickly(std::string_view text, double& value, char decimalSeparator) {
    Decimal decimal;
    const QuickResult result = ParseQuick<kEightAtOnce>(text.data(), text.size(), decimal, decimalSeparator);
    if (result.outcome == Outcome::Read) [[likely]] {
        value = numtext::BitCast<double>(DecimalToBits(decimal));
        return true;
    }
    if (result.outcome == Outcome::Rejected) return false;
    if (result.outcome != Outcome::Undecided) return ReadAfterStop(text, value, result);
    return ReadByProcedure(text, value);
}

// The quick pass applies with separators that the number syntax cannot
// mistake for its own characters, to a text no longer than the procedure
// takes.
bool QuickPassApplies(char decimalSeparator, std::size_t length) {
    return kIsPlainSeparator[static_cast<unsigned char>(decimalSeparator)] &
           kIsPlainSeparator[static_cast<unsigned char>(NumberSettings.ThousandSeparator)] &
           (length - 1 < kMaxTrimmedLength);
}

// Texts from kLongText bytes on, such as 17 significant digits with an
// exponent, are read with eight digits at once and the exponent from the
// text's last eight bytes, in a function of their own: the short texts of
// entry fields then run without the registers that this needs.
constexpr std::size_t kLongText = 16;

[[gnu::noinline]] bool ReadLong(std::string_view text, double& value) {
    const char decimalSeparator = NumberSettings.DecimalSeparator;
    if (QuickPassApplies(decimalSeparator, text.size())) return ReadQuickly<true>(text, value, decimalSeparator);
    return ReadByProcedure(text, value);
}

// The quick pass where it applies, else the whole procedure.
[[gnu::always_inline]] inline bool Read(std::string_view text, double& value) {
    if (text.size() >= kLongText) return ReadLong(text, value);
    const char decimalSeparator = NumberSettings.DecimalSeparator;
    if (QuickPassApplies(decimalSeparator, text.size())) return ReadQuickly<false>(text, value, decimalSeparator);
    return ReadByProcedure(text, value);
}

// A short text that the quick pass reads, read without a call: the quick
// pass is inlined into ReadNumber. Any other text goes the whole way, the
// quick pass again included.
[[gnu::always_inline]] inline bool ReadShortQuickly(std::string_view text, double& value) {
    const char decimalSeparator = NumberSettings.DecimalSeparator;
    if (text.size() >= kLongText || !QuickPassApplies(decimalSeparator, text.size())) return false;
    Decimal decimal;
    if (ParseQuick<false>(text.data(), text.size(), decimal, decimalSeparator).outcome != Outcome::Read) return false;
    value = numtext::BitCast<double>(DecimalToBits(decimal));
    return true;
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

// Kept out of ReadOrRaise, with the text passed by address, so that
// ReadOrRaise keeps the text in its stack frame across the call rather than
// in registers that its frame would have to save and, when a rejection
// unwinds it, restore. The error is raised from ReadOrRaise's own frame: a
// frame more between the raise and the catch costs more than the whole
// reading. Not to be turned back into a text passed by value.
#if __has_cpp_attribute(gnu::noipa)
[[gnu::noipa]]
#else
[[gnu::noinline]]
#endif
bool TryReadNumber(const std::string_view& text, double& value) { return Read(text, value); }

}  // namespace detail

namespace {

// Every text but a short one that the quick pass reads, and the error. A
// function of its own that ReadNumber jumps to in place of calling it, so
// that a rejection unwinds one small frame: raised from a frame that also
// holds the inlined quick pass, with its many early returns, a rejection
// took about 2 % longer.
[[gnu::noinline]] double ReadOrRaise(std::string_view text) {
    double value;
    if (detail::TryReadNumber(text, value)) [[likely]] return value;
    throw ConversionError(text);
}

}  // namespace

// What a user types into a field again and again, a short plain text, is
// read here without a call; the rest leaves by a jump.
double ReadNumber(std::string_view text) {
    double value;
    if (ReadShortQuickly(text, value)) [[likely]] return value;
    return ReadOrRaise(text);
}

}  // namespace numtext
