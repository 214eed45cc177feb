// The UTF-8 decoder against well-formed text of every scalar value and
// against the malformed forms, each of which must give U+FFFD per maximal
// subpart and go on with the byte that broke the sequence off.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "numtext/utf16.h"

namespace {

using numtext::Utf8ToUtf16;

// Code units as "U+XXXX U+YYYY", so that a failure shows what came out.
std::string Units(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(unit));
        if (!out.empty()) out.push_back(' ');
        out.append(buffer);
    }
    return out;
}

TEST(Utf8ToUtf16, Cases) {
    struct Case {
        std::string_view utf8;
        std::u16string_view utf16;
        const char* what;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {""sv, u""sv, "empty"},
        {"a\0b"sv, u"a\0b"sv, "a NUL is a character"},
        {"\x7F"sv, u"\u007F"sv, "greatest one-byte"},
        {"\xC2\x80"sv, u"\u0080"sv, "least two-byte"},
        {"\xC2\xA0"sv, u"\u00A0"sv, "no-break space"},
        {"\xDF\xBF"sv, u"\u07FF"sv, "greatest two-byte"},
        {"\xE0\xA0\x80"sv, u"\u0800"sv, "least three-byte"},
        {"\xE2\x80\xAF"sv, u"\u202F"sv, "narrow no-break space"},
        {"\xED\x9F\xBF"sv, u"\uD7FF"sv, "just below the surrogates"},
        {"\xEE\x80\x80"sv, u"\uE000"sv, "just above the surrogates"},
        {"\xEF\xBF\xBF"sv, u"\uFFFF"sv, "greatest three-byte"},
        {"\xF0\x90\x80\x80"sv, u"\U00010000"sv, "least four-byte: a surrogate pair"},
        {"\xF0\x9F\x98\x80"sv, u"\xD83D\xDE00"sv, "U+1F600 as a pair"},
        {"\xF4\x8F\xBF\xBF"sv, u"\xDBFF\xDFFF"sv, "U+10FFFF as a pair"},

        // Overlong forms: the lead byte, or the second byte, cannot start
        // a shortest form, so each byte stands alone.
        {"\xC0\x80"sv, u"\uFFFD\uFFFD"sv, "overlong NUL"},
        {"\xC1\xBF"sv, u"\uFFFD\uFFFD"sv, "overlong U+007F"},
        {"\xE0\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD"sv, "overlong three-byte NUL"},
        {"\xE0\x9F\xBF"sv, u"\uFFFD\uFFFD\uFFFD"sv, "overlong U+07FF"},
        {"\xF0\x80\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv, "overlong four-byte NUL"},
        {"\xF0\x8F\xBF\xBF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv, "overlong U+FFFF"},

        // Surrogates encoded on their own, also as a pair (CESU-8).
        {"\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD"sv, "U+D800"},
        {"\xED\xBF\xBF"sv, u"\uFFFD\uFFFD\uFFFD"sv, "U+DFFF"},
        {"\xED\xA0\xBD\xED\xB8\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"sv, "a pair in CESU-8"},

        // Beyond U+10FFFF, and bytes that never occur.
        {"\xF4\x90\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv, "U+110000"},
        {"\xF5\x80\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv, "lead F5"},
        {"\xF7\xBF\xBF\xBF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv, "U+1FFFFF"},
        {"\xF8\x88\x80\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"sv, "five-byte form"},
        {"\xFC\x84\x80\x80\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"sv, "six-byte form"},
        {"\xFE\xFF"sv, u"\uFFFD\uFFFD"sv, "FE and FF"},

        // Continuation bytes without a lead.
        {"\x80"sv, u"\uFFFD"sv, "lone 80"},
        {"\xBF\x80"sv, u"\uFFFD\uFFFD"sv, "two continuations"},
        {"a\x80" "b"sv, u"a\uFFFDb"sv, "a continuation between letters"},

        // Truncated sequences: one U+FFFD for all their bytes, then the byte
        // that broke them off begins anew.
        {"\xC2"sv, u"\uFFFD"sv, "two-byte lead at the end"},
        {"\xE2\x80"sv, u"\uFFFD"sv, "three-byte sequence cut after two"},
        {"\xF0\x9F\x98"sv, u"\uFFFD"sv, "four-byte sequence cut after three"},
        {"\xE2\x80" "A"sv, u"\uFFFDA"sv, "broken off by ASCII"},
        {"\xC2\xC2\xA0"sv, u"\uFFFD\u00A0"sv, "broken off by a new lead"},
        {"\xF0\x9F\x98\xE2\x80\xAF"sv, u"\uFFFD\u202F"sv, "cut four-byte, then a whole three-byte"},
        {"\xE0\xA0"sv, u"\uFFFD"sv, "a valid start of U+0800.. at the end"},
        {"\xED\x9F"sv, u"\uFFFD"sv, "a valid start below the surrogates at the end"},
        {"\xF4\x8F\xBF"sv, u"\uFFFD"sv, "a valid start of U+10FFFF at the end"},

        // The example of the Unicode Standard (Table 3-8) for U+FFFD per
        // maximal subpart.
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64"sv,
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"sv, "Unicode's example"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Units(Utf8ToUtf16(c.utf8)), Units(c.utf16)) << c.what;
    }
}

// Every scalar value, written out here by the encoding's definition, comes
// back as itself: one unit in the basic plane, a pair above it.
TEST(Utf8ToUtf16, EveryScalarValue) {
    int wrong = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF && wrong < 10; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string utf8;
        if (cp < 0x80) {
            utf8 = {static_cast<char>(cp)};
        } else if (cp < 0x800) {
            utf8 = {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
        } else if (cp < 0x10000) {
            utf8 = {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (cp & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
                    static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        }
        std::u16string expected;
        if (cp < 0x10000) {
            expected = {static_cast<char16_t>(cp)};
        } else {
            expected = {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                        static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
        }
        const std::u16string got = Utf8ToUtf16(utf8);
        if (got != expected) {
            ++wrong;
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " gave " << Units(got);
        }
    }
}

}  // namespace
