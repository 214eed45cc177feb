// The browser's language as the separator source (the WebAssembly build):
// the symbols of Intl.NumberFormat for navigator.language, through the
// one-character rule. Node has no navigator: each test gives it one.
#include <emscripten/val.h>

#include <gtest/gtest.h>

#include <string>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"

namespace {

using emscripten::val;

class BrowserLanguage : public ::testing::Test {
protected:
    BrowserLanguage() : saved_(val::global("navigator")) {}
    ~BrowserLanguage() override { val::global().set("navigator", saved_); }

    static void UseLanguage(const std::string& language) {
        val navigator = val::object();
        navigator.set("language", language);
        val::global().set("navigator", navigator);
    }

    val saved_;
    separators_fixture::WithSeparators separators_;  // each load changes them
};

TEST_F(BrowserLanguage, LoadsTheSeparatorsOfTheLanguage) {
    struct Case {
        const char* language;
        char decimal;
        char thousand;
    };
    const Case cases[] = {
        {"de-DE", ',', '.'},
        {"en-US", '.', ','},
        {"fr-FR", ',', ' '},    // U+202F grouping
        {"de-CH", '.', '\''},
        {"ar-EG", ',', '\''},   // U+066B and U+066C
        {"de-DE", ',', '.'},    // and back: nothing is kept from a load before
    };
    for (const Case& c : cases) {
        numtext::NumberSettings = {'?', '?'};
        UseLanguage(c.language);
        numtext::LoadNumberSettings();
        EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, c.decimal) << c.language;
        EXPECT_EQ(numtext::NumberSettings.ThousandSeparator, c.thousand) << c.language;
    }
}

// Without a navigator the separators are those of Intl's own default locale.
TEST_F(BrowserLanguage, WithoutANavigatorTheDefaultLocale) {
    const std::string defaultLocale =
        val::global("Intl")["NumberFormat"].new_().call<val>("resolvedOptions")["locale"].as<std::string>();
    UseLanguage(defaultLocale);
    numtext::LoadNumberSettings();
    const numtext::NumberSettingsRecord named = numtext::NumberSettings;

    numtext::NumberSettings = {'?', '?'};
    val::global().set("navigator", val::undefined());
    numtext::LoadNumberSettings();
    EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, named.DecimalSeparator) << defaultLocale;
    EXPECT_EQ(numtext::NumberSettings.ThousandSeparator, named.ThousandSeparator) << defaultLocale;
}

}  // namespace
