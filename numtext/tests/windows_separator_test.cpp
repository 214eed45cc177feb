// The separators of the Windows regional settings, checked against what the
// caller expects of the user's locale:
//
//   windows_separator_test --decimal=U+002C --thousand=U+002E --raw-thousand=U+002E
//
// --decimal and --thousand are the expected record, --raw-thousand the one
// UTF-16 unit that GetLocaleInfoW gives as the locale's grouping symbol.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"

namespace {

struct Expected {
    char decimal = 0;
    char thousand = 0;
    wchar_t rawThousand = 0;
};
Expected expected;

// The record as it is when main starts: nothing loads it before the
// program's own start-up does.
numtext::NumberSettingsRecord atStartUp;

std::optional<unsigned> ParseCodePoint(const char* text) {
    if (std::strncmp(text, "U+", 2) != 0 || text[2] == '\0') return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text + 2, &end, 16);
    if (*end != '\0' || value > 0xFFFF) return std::nullopt;
    return static_cast<unsigned>(value);
}

std::string Describe(unsigned unit) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unit);
    return buffer;
}

// One item of a locale as GetLocaleInfoW gives it into the four-unit buffer
// the separator source uses; empty when the call fails.
std::wstring RawItem(LCID locale, LCTYPE item) {
    wchar_t buffer[4] = {};
    const int written = GetLocaleInfoW(locale, item, buffer, 4);
    if (written <= 0) return {};
    return std::wstring(buffer, static_cast<std::size_t>(written - 1));
}

std::string DescribeAll(const std::wstring& value) {
    std::string out = "\"";
    for (wchar_t c : value) out += (out.size() > 1 ? " " : "") + Describe(static_cast<unsigned>(c));
    return out + "\"";
}

class ThreadLocale : public ::testing::Test {
protected:
    void SetUp() override { savedLocale_ = GetThreadLocale(); }
    void TearDown() override { SetThreadLocale(savedLocale_); }

    LCID savedLocale_ = 0;
    separators_fixture::WithSeparators separators_;  // the loads below change them
};

TEST(WindowsStartUp, NothingIsLoadedBeforeMain) {
    EXPECT_EQ(atStartUp.DecimalSeparator, '.');
    EXPECT_EQ(atStartUp.ThousandSeparator, ',');
}

TEST_F(ThreadLocale, StartUpTakesTheUsersDefaultLocaleFromAnyThreadLocale) {
    // A thread locale other than the user's: the start-up's choice puts the
    // user's back, and the load reads the user's separators.
    const LCID other = GetUserDefaultLCID() == 0x0411 ? 0x0409 : 0x0411;  // ja-JP, or en-US
    ASSERT_TRUE(SetThreadLocale(other));
    numtext::UseUsersDefaultLocale();
    EXPECT_EQ(GetThreadLocale(), GetUserDefaultLCID());
    numtext::NumberSettings = {'?', '?'};
    numtext::LoadNumberSettings();
    EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, expected.decimal);
    EXPECT_EQ(numtext::NumberSettings.ThousandSeparator, expected.thousand);
}

TEST_F(ThreadLocale, LoadNumberSettingsGivesTheUsersSeparators) {
    numtext::NumberSettings = {'?', '?'};
    numtext::LoadNumberSettings();
    EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, expected.decimal);
    EXPECT_EQ(numtext::NumberSettings.ThousandSeparator, expected.thousand);
}

TEST_F(ThreadLocale, TheGroupingSymbolIsReportedAsExpected) {
    const std::wstring thousand = RawItem(GetThreadLocale(), LOCALE_STHOUSAND);
    const std::wstring decimal = RawItem(GetThreadLocale(), LOCALE_SDECIMAL);
    std::printf("locale %04lX: LOCALE_STHOUSAND %s, LOCALE_SDECIMAL %s\n",
                static_cast<unsigned long>(GetThreadLocale()), DescribeAll(thousand).c_str(),
                DescribeAll(decimal).c_str());
    ASSERT_EQ(thousand.size(), 1u) << DescribeAll(thousand);
    EXPECT_EQ(Describe(static_cast<unsigned>(thousand[0])),
              Describe(static_cast<unsigned>(expected.rawThousand)));
}

// Every load asks the thread's locale, whichever that is now.
TEST_F(ThreadLocale, LoadNumberSettingsFollowsTheThreadLocale) {
    struct Case {
        LANGID language;
        char decimal;
        char thousand;
    };
    const Case cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), ',', '.'},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), '.', ','},
        {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), ',', ' '},
        // Wine gives U+2019 (right single quotation mark) as the Swiss
        // grouping symbol: no ASCII stand-in, so the default.
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_SWISS), '.', ','},
    };
    for (const Case& c : cases) {
        const LCID locale = MAKELCID(c.language, SORT_DEFAULT);
        ASSERT_TRUE(SetThreadLocale(locale)) << std::hex << locale;
        numtext::NumberSettings = {'?', '?'};
        numtext::LoadNumberSettings();
        EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, c.decimal) << std::hex << locale;
        EXPECT_EQ(numtext::NumberSettings.ThousandSeparator, c.thousand)
            << std::hex << locale << " reports " << DescribeAll(RawItem(locale, LOCALE_STHOUSAND));
    }
}

}  // namespace

int main(int argc, char** argv) {
    atStartUp = numtext::NumberSettings;
    ::testing::InitGoogleTest(&argc, argv);

    std::optional<unsigned> decimal, thousand, rawThousand;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--decimal=", 10) == 0) {
            decimal = ParseCodePoint(arg + 10);
        } else if (std::strncmp(arg, "--thousand=", 11) == 0) {
            thousand = ParseCodePoint(arg + 11);
        } else if (std::strncmp(arg, "--raw-thousand=", 15) == 0) {
            rawThousand = ParseCodePoint(arg + 15);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg);
            return 2;
        }
    }
    if (!decimal || !thousand || !rawThousand || *decimal > 0x7F || *thousand > 0x7F) {
        std::fprintf(stderr,
                     "usage: %s --decimal=U+XXXX --thousand=U+XXXX --raw-thousand=U+XXXX "
                     "(the first two ASCII)\n",
                     argv[0]);
        return 2;
    }
    expected.decimal = static_cast<char>(*decimal);
    expected.thousand = static_cast<char>(*thousand);
    expected.rawThousand = static_cast<wchar_t>(*rawThousand);
    return RUN_ALL_TESTS();
}
