// The separators of the user's numeric locale, as the C library resolves it
// from LC_ALL, LC_NUMERIC and LANG at the moment of the call. A private
// locale object keeps the process locale (and so every other piece of code)
// untouched.
#include <langinfo.h>
#include <locale.h>

#include <string>

#include "numtext/numtext.h"

namespace numtext {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// UTF-8 -> UTF-16; malformed sequences become U+FFFD, which no separator
// rule accepts. Locale strings are a few bytes, so the copy is cheap.
std::u16string Utf8ToUtf16(const char* text) {
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        const unsigned lead = *p;
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++p;
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

}  // namespace

void LoadNumberSettings() {
    // A locale name that does not exist counts as the C locale.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0)) numeric = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0)) {
        NumberSettings = NumberSettingsRecord{};
        return;
    }
    const std::u16string grouping = Utf8ToUtf16(nl_langinfo_l(THOUSEP, numeric));
    const std::u16string decimal = Utf8ToUtf16(nl_langinfo_l(RADIXCHAR, numeric));
    freelocale(numeric);

    const NumberSettingsRecord defaults;
    NumberSettings.ThousandSeparator = ReadLocaleSeparator(grouping, defaults.ThousandSeparator);
    NumberSettings.DecimalSeparator = ReadLocaleSeparator(decimal, defaults.DecimalSeparator);
}

void UseUsersDefaultLocale() {}

}  // namespace numtext
