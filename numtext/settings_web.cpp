// The separators of the browser's language: the decimal and group symbols
// that Intl.NumberFormat writes for navigator.language, or for its own
// default locale where there is no navigator (Node) or its language is no
// locale, read at the moment of the call. A language change shows in
// navigator.language at once, so a load after the page's languagechange
// event takes the new symbols.
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <string>

#include "numtext/numtext.h"

// Whether Intl takes the browser's language as a locale. An empty or
// malformed tag (a browser's or an extension's) it refuses with a
// RangeError; the browser's own default locale stands in for it then.
EM_JS(int, kb_language_is_a_locale, (), {
    if (typeof navigator === 'undefined') return 0;
    try {
        new Intl.NumberFormat(navigator.language);
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace numtext {

namespace {

// The language's decimal and group symbols as its form of 1234567.5 has
// them; empty where that form has none.
struct Symbols {
    std::u16string decimal;
    std::u16string group;
};

Symbols BrowserSymbols() {
    using emscripten::val;
    const val language = kb_language_is_a_locale() != 0 ? val::global("navigator")["language"] : val::undefined();
    const val parts = val::global("Intl")["NumberFormat"].new_(language).call<val>("formatToParts", 1234567.5);
    Symbols symbols;
    const unsigned count = parts["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
        const val part = parts[i];
        const std::string type = part["type"].as<std::string>();
        if (type == "decimal") symbols.decimal = part["value"].as<std::u16string>();
        if (type == "group") symbols.group = part["value"].as<std::u16string>();
    }
    return symbols;
}

}  // namespace

void LoadNumberSettings() {
    const Symbols symbols = BrowserSymbols();
    const NumberSettingsRecord defaults;
    NumberSettings.ThousandSeparator = ReadLocaleSeparator(symbols.group, defaults.ThousandSeparator);
    NumberSettings.DecimalSeparator = ReadLocaleSeparator(symbols.decimal, defaults.DecimalSeparator);
}

// The browser's language is the page's: there is nothing to choose.
void UseUsersDefaultLocale() {}

}  // namespace numtext
