// The separators of the Windows regional settings of the thread locale.
#include <windows.h>

#include <cstddef>
#include <string_view>

#include "numtext/numtext.h"

namespace numtext {

namespace {

// Four UTF-16 units: three characters and the terminator. A longer value
// makes GetLocaleInfoW fail, which yields the default.
constexpr int kSeparatorBufferUnits = 4;

char ReadWindowsSeparator(LCID locale, LCTYPE item, char fallback) {
    wchar_t buffer[kSeparatorBufferUnits] = {};
    const int written = GetLocaleInfoW(locale, item, buffer, kSeparatorBufferUnits);
    if (written <= 1) return fallback;  // failure, too long, or empty
    // wchar_t is a UTF-16 unit on Windows; copied unit by unit rather than
    // read through a pointer of the other type.
    char16_t value[kSeparatorBufferUnits] = {};
    const auto length = static_cast<std::size_t>(written - 1);
    for (std::size_t i = 0; i < length; ++i) value[i] = static_cast<char16_t>(buffer[i]);
    return ReadLocaleSeparator(std::u16string_view(value, length), fallback);
}

}  // namespace

void UseUsersDefaultLocale() { SetThreadLocale(GetUserDefaultLCID()); }

void LoadNumberSettings() {
    const LCID locale = GetThreadLocale();
    const NumberSettingsRecord defaults;
    NumberSettings.ThousandSeparator = ReadWindowsSeparator(locale, LOCALE_STHOUSAND, defaults.ThousandSeparator);
    NumberSettings.DecimalSeparator = ReadWindowsSeparator(locale, LOCALE_SDECIMAL, defaults.DecimalSeparator);
}

}  // namespace numtext
