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

// The value of eight digit bytes (first byte most significant), combining
// neighbouring digits pairwise with multiplications instead of a loop.
constexpr std::uint64_t EightDigitsValue(std::uint64_t chunk) {
    chunk -= 0x3030303030303030u;
    chunk = chunk * 10 + (chunk >> 8);  // pairs of digits in every other byte
    return (((chunk & 0x000000FF000000FFu) * (100 + (std::uint64_t{1000000} << 32))) +
            (((chunk >> 16) & 0x000000FF000000FFu) * (1 + (std::uint64_t{10000} << 32)))) >>
           32;
}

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

// The common entry text in one quick pass: a sign, at most 19 digits with
// the point somewhere among them, and an exponent of one to four digits.
// Declines (returns false) everything else, which the full parser then
// reads. On what it accepts it gives the full parser's result: with no
// rounding digit the leading zeros it counts along add nothing to the
// significand, and every fraction digit lowers the scale in both.
bool ParseSimple(const char* t, std::size_t length, Decimal& out, char point) {
    std::size_t pos = 0;
    if (pos < length && (t[pos] == '+' || t[pos] == '-')) {
        out.negative = t[pos] == '-';
        ++pos;
    }
    std::uint64_t significand = 0;
    // Digits up to the first non-digit; the significand may wrap when there
    // are more than 19, which the count below then declines.
    auto readDigits = [&] {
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
        bool exponentNegative = false;
        if (pos < length && (t[pos] == '+' || t[pos] == '-')) {
            exponentNegative = t[pos] == '-';
            ++pos;
        }
        const std::size_t exponentStart = pos;
        // A fifth digit is read only to decline; nothing longer is accumulated.
        for (; pos < length && IsDigit(t[pos]) && pos - exponentStart < 5; ++pos) {
            exponent = exponent * 10 + (t[pos] - '0');
        }
        const std::size_t exponentDigits = pos - exponentStart;
        if (pos != length || exponentDigits == 0 || exponentDigits > 4) return false;
        if (exponentNegative) exponent = -exponent;
    }
    out.significand = significand;
    out.scale = DecimalScale(adjustment, exponent);
    return true;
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
std::uint64_t PackMagnitude(BinaryForm form) {
    const std::uint64_t sig = form.significand;
    std::uint64_t rounded = sig >> 11;
    const bool halfBit = (sig & (std::uint64_t{1} << 10)) != 0;
    const bool lowerBitsZero = (sig & 0x3FFu) == 0;
    const bool keptBitOdd = (sig & (std::uint64_t{1} << 11)) != 0;
    if (halfBit && !(lowerBitsZero && !keptBitOdd)) ++rounded;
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

std::uint64_t DecimalToBits(const Decimal& d) {
    const std::uint64_t sign = d.negative ? kSignBit : 0;
    if (d.significand == 0 || d.scale == -kScaleLimit) return sign;
    if (d.scale == kScaleLimit) return sign | kInfinityBits;

    const int shift = std::countl_zero(d.significand);
    BinaryForm form{d.significand << shift, -shift};
    if (d.scale > kLargestScale) return sign | kInfinityBits;
    if (d.scale < kSmallestScale) return sign;
    if (d.scale != 0) form = detail::RoundedProduct(form, kPowerOfTenByScale[d.scale - kSmallestScale]);
    return sign | PackMagnitude(form);
}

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
    // Anything else, the words included, takes the full procedure.
    if (IsPlainSeparator(decimalSeparator) && IsPlainSeparator(thousandSeparator) &&
        text.size() <= kMaxTrimmedLength) {
        Decimal decimal;
        if (ParseSimple(text.data(), text.size(), decimal, decimalSeparator)) {
            value = std::bit_cast<double>(DecimalToBits(decimal));
            return true;
        }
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

bool TryReadNumber(std::string_view text, double& value) { return Read(text, value); }

}  // namespace detail

double ReadNumber(std::string_view text) {
    double value;
    if (Read(text, value)) [[likely]] return value;
    throw ConversionError(text);
}

}  // namespace numtext
