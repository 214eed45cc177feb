// The value table of y = a*x^2 + b*x + c with the forward-difference slope.
// Knows nothing of the GUI: rows go out to a sink as numbers.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "numtext/numtext.h"

namespace table {

// The six entry texts, as the fields show them.
struct SlopeInputs {
    std::string a, b, c, x1, x2, sw;
};

inline constexpr std::string_view kHeader = " x   | y    | m ";
inline constexpr std::string_view kColumnSeparator = " | ";
// A table that would need more rows than this is refused before anything is appended.
inline constexpr long kMaxRows = 100000;

class OverflowError : public std::runtime_error {
public:
    OverflowError() : std::runtime_error("Floating point overflow") {}
};

class InvalidOperationError : public std::runtime_error {
public:
    InvalidOperationError() : std::runtime_error("Invalid floating point operation") {}
};

class StepWidthError : public std::runtime_error {
public:
    StepWidthError()
        : std::runtime_error("The step width does not reach the end of the interval within 100000 rows") {}
};

// The numbers of one row.
struct SlopeRow {
    float x, y, m;
};

// The one writer of a row's text: x, y and m written in these separators,
// parted by columnSeparator (the list's " | ", a tab for other programs),
// added to the end of out.
void AppendRowText(const SlopeRow& row, numtext::NumberSettingsRecord separators, std::string_view columnSeparator,
                   std::string& out);

// The six numbers a click read from its fields, narrowed to 32 bits.
struct SlopeValues {
    float a, b, c, x1, x2, sw;
};

// y and m at any x as the table computes them (64 bits, the same grouping
// and increment), but never raising: a fault gives a NaN or an infinity.
// For drawing the curves between the table's rows.
double FunctionAt(const SlopeValues& values, double x);
double SlopeAt(const SlopeValues& values, double x);

// Takes a table as numbers, for a caller that makes the row texts itself
// when it needs them. An error leaves what was taken before it in place.
class TableSink {
public:
    virtual ~TableSink() = default;
    // All six fields were read; called before the table's first entry.
    virtual void Read(const SlopeValues&) {}
    // The number of rows the table will have unless an error ends it
    // sooner; called before the header.
    virtual void Expect(long rows) { (void)rows; }
    virtual void Header() = 0;
    virtual void Row(const SlopeRow& row) = 0;
};

// Reads the six texts (ConversionError, OverflowError), then hands the
// sink the header and one row per x = x1, x1 + sw, ... while x < x2, each as
// it is made. Errors raised after the header leave what the sink took.
void FillSlopeTable(const SlopeInputs& texts, TableSink& sink);

}  // namespace table
