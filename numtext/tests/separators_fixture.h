// The separators in force, set for a test and put back after it: every test
// that writes or reads numbers in a chosen region uses this, so that no test
// leaves its separators to the next.
#pragma once

#include "numtext/numtext.h"

namespace separators_fixture {

inline constexpr numtext::NumberSettingsRecord kGerman{',', '.'};
inline constexpr numtext::NumberSettingsRecord kEnglish{'.', ','};
// fr_FR's thousands separator, a narrow no-break space, reduced to ASCII.
inline constexpr numtext::NumberSettingsRecord kFrench{',', ' '};

// Puts separators in force for its lifetime (or only keeps the ones in
// force, when made without any) and restores the ones before on its end.
// As a fixture's member it spans the test: made before SetUp, ended after
// TearDown.
class WithSeparators {
public:
    WithSeparators() : saved_(numtext::NumberSettings) {}
    explicit WithSeparators(numtext::NumberSettingsRecord separators) : saved_(numtext::NumberSettings) {
        numtext::NumberSettings = separators;
    }
    WithSeparators(char decimal, char thousand) : WithSeparators(numtext::NumberSettingsRecord{decimal, thousand}) {}
    ~WithSeparators() { numtext::NumberSettings = saved_; }
    WithSeparators(const WithSeparators&) = delete;
    WithSeparators& operator=(const WithSeparators&) = delete;

private:
    numtext::NumberSettingsRecord saved_;
};

}  // namespace separators_fixture
