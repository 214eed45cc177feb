#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <vector>
#include <string>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"

namespace {

using numtext::ReadLocaleSeparator;

TEST(ReadLocaleSeparator, OneCharacterRule) {
    struct Case {
        std::u16string value;
        char fallback;
        char expected;
    };
    const Case cases[] = {
        {u",", '.', ','},
        {u".", ',', '.'},
        {u"'", ',', '\''},
        {u"\u00A0", ',', ' '},
        {u"\u202F", ',', ' '},
        {u"\u2002", ',', ' '},
        {u"\u2003", ',', ' '},
        {u"\u2009", ',', ' '},
        {u"\u00B7", ',', '.'},
        {u"\u02D9", ',', '\''},
        {u"\u066C", ',', '\''},
        {u"\u2396", ',', '\''},
        {u"\u066B", '.', ','},
        {u"\u2014", ',', '-'},
        {u"\u2019", ',', ','},      // not in the table: the default
        {u"\u00E9", '.', '.'},      // any other non-ASCII character
        {u"", ',', ','},            // cleared value
        {u"\u00A0.", ',', '.'},     // leading blank skipped
        {u"\u00A0\u00A0", ',', ' '},  // the last character is never skipped
        {u"  x", ',', 'x'},
        {u" \u00A0\u2019", '.', '.'},  // last character taken, then mapped
        {u"ab", ',', 'a'},
        {u"abc", ',', 'a'},
        {u"....", '.', '.'},        // four characters do not fit
        {u"abcd", ',', ','},
        {std::u16string(1, u'\0'), ',', '\0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLocaleSeparator(c.value, c.fallback), c.expected)
            << "value of " << c.value.size() << " units, first U+" << std::hex
            << (c.value.empty() ? 0 : static_cast<int>(c.value[0]));
    }
}

#ifndef _WIN32
// The C library's locale as the separator source: the Windows source has
// tests of its own (windows_separator_test).

// Restores the process environment and the separators after a locale test.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        // Its C library has the C locale alone: a page takes the separators of the browser's language.
        GTEST_SKIP() << "no regional locales in the WebAssembly build's C library";
#endif
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        if (saved_.empty()) return;  // skipped
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    static void UseLocale(const char* lcAll) {
        unsetenv("LC_NUMERIC");
        unsetenv("LANG");
        setenv("LC_ALL", lcAll, 1);
    }

    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::optional<std::string>> saved_;
    separators_fixture::WithSeparators separators_;  // each load changes them
};

TEST_F(LocaleEnvironment, LoadsTheSeparatorsOfTheUsersNumericLocale) {
    struct Case {
        const char* locale;
        char decimal;
        char thousand;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", ',', '.'},
        {"fr_FR.UTF-8", ',', ' '},  // U+202F grouping
        {"en_US.UTF-8", '.', ','},
        {"C", '.', ','},            // empty grouping gives the default
        {"xx_NOWHERE.UTF-8", '.', ','},  // unknown locale counts as C
    };
    for (const Case& c : cases) {
        numtext::NumberSettings = {'?', '?'};
        UseLocale(c.locale);
        numtext::LoadNumberSettings();
        EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, c.decimal) << c.locale;
        EXPECT_EQ(numtext::NumberSettings.ThousandSeparator, c.thousand) << c.locale;
    }
}

TEST_F(LocaleEnvironment, LcNumericAndLangAreHonouredInTheirOrder) {
    unsetenv("LC_ALL");
    setenv("LANG", "en_US.UTF-8", 1);
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    numtext::LoadNumberSettings();
    EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, ',');
    unsetenv("LC_NUMERIC");
    numtext::LoadNumberSettings();
    EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, '.');
}

TEST_F(LocaleEnvironment, LoadingLeavesTheProcessLocaleAlone) {
    UseLocale("de_DE.UTF-8");
    numtext::LoadNumberSettings();
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}
#endif  // !_WIN32

}  // namespace
