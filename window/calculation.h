// One click on "Berechnungen", apart from any GUI toolkit: the six entry
// texts read, the value table appended to the list's rows, and the curves of
// the rows it appended for the plot.
#pragma once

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

// Appends the table of the six texts to rows. result is filled as the click
// goes, so that after an error (which leaves this function) it holds what
// the click did before it, like rows does. Whatever result held before is
// replaced; the buffers of its curves are kept for the new ones.
void Calculate(const table::SlopeInputs& texts, RowsStore& rows, Calculation& result);

}  // namespace window
