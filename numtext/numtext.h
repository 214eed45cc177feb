// Regional number separators and the conversion between numbers and text.
//
// Both conversions work on bytes and integers only: they never touch the
// floating-point environment, so they can neither trap nor depend on the
// current rounding mode.
#pragma once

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

// 32-bit float -> fixed-point text with two decimals and grouped thousands.
std::string WriteNumber(float value);

}  // namespace numtext
