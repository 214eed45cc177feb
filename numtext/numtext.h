// Regional number separators and the conversion between numbers and text.
//
// Both conversions work on bytes and integers only: they never touch the
// floating-point environment, so they can neither trap nor depend on the
// current rounding mode.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace numtext {

struct NumberSettingsRecord {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
};

// The one process-wide record. Written only by LoadNumberSettings (on the GUI
// thread); ReadNumber and WriteNumber read it afresh at every call.
extern NumberSettingsRecord NumberSettings;

// Fills NumberSettings from the user's numeric locale.
void LoadNumberSettings();

// Makes the calling thread use the user's default locale, which
// LoadNumberSettings then reads: on Windows the thread locale, which the
// program chooses at start-up; elsewhere the C library resolves the
// environment's locale at every load, and there is nothing to choose.
void UseUsersDefaultLocale();

// Reduces a locale's separator string (UTF-16) to one ASCII character, or
// returns fallback when the string is empty, longer than three characters or
// holds a character with no ASCII stand-in.
char ReadLocaleSeparator(std::u16string_view value, char fallback);

// Raised for a text that is no number; what() is the message. A text may
// hold NUL bytes, which what() cannot carry: message() has the whole of it.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
    const std::string& message() const noexcept { return message_; }

private:
    struct WholeMessage {};
    ConversionError(std::string message, WholeMessage);
    std::string message_;
};

// Text in the regional format -> 64-bit float. Raises ConversionError.
double ReadNumber(std::string_view text);

// 32-bit float -> fixed-point text with two decimals and grouped thousands,
// in the separators of NumberSettings.
std::string WriteNumber(float value);
// The same in the given separators, whatever NumberSettings holds now: a
// text written later for a value of earlier keeps the separators of then.
std::string WriteNumber(float value, NumberSettingsRecord separators);

// The longest text WriteNumber makes: "-", 39 digits with 12 separators, the
// decimal separator and two digits.
inline constexpr std::size_t kMaxNumberTextLength = 55;
// Writes the text into out, which holds at least kMaxNumberTextLength
// bytes, with no terminating NUL; returns its length.
std::size_t WriteNumberTo(float value, NumberSettingsRecord separators, char* out);

}  // namespace numtext
