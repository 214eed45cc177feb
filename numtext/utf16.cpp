#include "numtext/utf16.h"

namespace numtext {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// A lead byte's sequence: its length, the payload bits it carries, and the
// range its second byte must lie in, which excludes overlong forms,
// surrogates and values above U+10FFFF. Length 0: no lead byte.
struct Lead {
    int length;
    char32_t bits;
    unsigned char secondLow;
    unsigned char secondHigh;
};

constexpr Lead LeadOf(unsigned char b) {
    if (b < 0x80) return {1, b, 0, 0};
    if (b < 0xC2) return {0, 0, 0, 0};  // a continuation byte, or the overlong C0 and C1
    if (b < 0xE0) return {2, b & 0x1Fu, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0, 0xA0, 0xBF};  // not below U+0800
    if (b == 0xED) return {3, 0xD, 0x80, 0x9F};  // not U+D800 .. U+DFFF
    if (b < 0xF0) return {3, b & 0x0Fu, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0, 0x90, 0xBF};  // not below U+10000
    if (b < 0xF4) return {4, b & 0x07u, 0x80, 0xBF};
    if (b == 0xF4) return {4, 4, 0x80, 0x8F};  // not above U+10FFFF
    return {0, 0, 0, 0};
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p != end) {
        const Lead lead = LeadOf(*p++);
        if (lead.length == 0) {
            out.push_back(kReplacement);
            continue;
        }
        char32_t cp = lead.bits;
        bool complete = true;
        for (int i = 1; i < lead.length; ++i) {
            const unsigned char low = i == 1 ? lead.secondLow : 0x80;
            const unsigned char high = i == 1 ? lead.secondHigh : 0xBF;
            if (p == end || *p < low || *p > high) {
                complete = false;  // the byte that breaks off is read again as a lead
                break;
            }
            cp = (cp << 6) | (*p++ & 0x3Fu);
        }
        if (!complete) {
            out.push_back(kReplacement);
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

}  // namespace numtext
