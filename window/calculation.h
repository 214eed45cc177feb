// One click on "Berechnungen", apart from any GUI toolkit: the six entry
// texts read, the value table appended to the list's rows, and the curves of
// the rows it appended for the plot.
#pragma once

#include <cstddef>
#include <exception>
#include <limits>
#include <optional>

#include "table/slope_table.h"
#include "window/curve_data.h"
#include "window/rows_store.h"

namespace window {

// What a click leaves for the window to show besides the rows.
struct Calculation {
    curve::TableCurves curves;                // the rows this click appended
    std::optional<table::SlopeValues> read;   // set once all six fields were read
};

// How a click reads its texts and how large a table it may make.
struct ClickTerms {
    // The separators the texts were typed in, where they are not those in
    // force: the texts are read in them, the rows written in those in force.
    std::optional<numtext::NumberSettingsRecord> typedIn;
    // The rows the table may have; a table of more is refused before its
    // header, with RowBudgetExceeded.
    std::size_t rowBudget = std::numeric_limits<std::size_t>::max();
};

class RowBudgetExceeded : public std::exception {
public:
    const char* what() const noexcept override { return "The table has more rows than are left"; }
};

// Appends the table of the six texts to rows. result is filled as the click
// goes, so that after an error (which leaves this function) it holds what
// the click did before it, like rows does. Whatever result held before is
// replaced; the buffers of its curves are kept for the new ones.
void Calculate(const table::SlopeInputs& texts, RowsStore& rows, Calculation& result, const ClickTerms& terms = {});

}  // namespace window
