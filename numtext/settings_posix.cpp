// The separators of the user's numeric locale, as the C library resolves it
// from LC_ALL, LC_NUMERIC and LANG at the moment of the call. A private
// locale object keeps the process locale (and so every other piece of code)
// untouched.
#include <langinfo.h>
#include <locale.h>

#include <string>
#include <string_view>

#include "numtext/numtext.h"
#include "numtext/utf16.h"

namespace numtext {

void LoadNumberSettings() {
    // A locale name that does not exist counts as the C locale.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0)) numeric = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0)) {
        NumberSettings = NumberSettingsRecord{};
        return;
    }
    const std::u16string grouping = Utf8ToUtf16(std::string_view(nl_langinfo_l(THOUSEP, numeric)));
    const std::u16string decimal = Utf8ToUtf16(std::string_view(nl_langinfo_l(RADIXCHAR, numeric)));
    freelocale(numeric);

    const NumberSettingsRecord defaults;
    NumberSettings.ThousandSeparator = ReadLocaleSeparator(grouping, defaults.ThousandSeparator);
    NumberSettings.DecimalSeparator = ReadLocaleSeparator(decimal, defaults.DecimalSeparator);
}

void UseUsersDefaultLocale() {}

}  // namespace numtext
