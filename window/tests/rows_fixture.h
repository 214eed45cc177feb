// Rows stores built entry by entry for the saving tests.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "table/slope_table.h"
#include "window/rows_store.h"

namespace rows_fixture {

using separators_fixture::kEnglish;
using separators_fixture::kFrench;
using separators_fixture::kGerman;

struct Table {
    numtext::NumberSettingsRecord separators;
    std::vector<table::SlopeRow> rows;
    table::SlopeValues read{};  // its title's a, b and c
};

// A table's read values with only a, b and c of interest.
inline table::SlopeValues Abc(float a, float b, float c) { return {a, b, c, 0, 0, 0}; }

inline window::RowsStore Store(const std::vector<Table>& tables) {
    window::RowsStore store;
    for (const Table& t : tables) {
        store.AppendHeader(t.separators, t.read);
        for (const table::SlopeRow& row : t.rows) store.AppendRow(row);
    }
    return store;
}

// Rows with small and large magnitudes, both signs, values of 1000 and more
// (which the list shows grouped), a value that rounds to zero, and the
// texts of NaN and both infinities.
inline std::vector<table::SlopeRow> MixedRows() {
    const float inf = std::numeric_limits<float>::infinity();
    return {
        {0.0f, 0.25f, -0.5f},
        {-3.125f, 9.765625f, -6.25f},
        {1000.0f, 1234.5f, -99999.5f},
        {1234567.875f, -7654321.0f, 16777216.0f},
        {3.0e10f, -2.5e20f, 3.4028235e38f},
        {-0.001f, 0.004999f, 0.005f},
        {std::nanf(""), inf, -inf},
    };
}

// count rows of a parabola, as a click makes them.
inline std::vector<table::SlopeRow> Parabola(std::size_t count, float from, float step) {
    std::vector<table::SlopeRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float x = from + static_cast<float>(i) * step;
        rows.push_back({x, x * x - 3 * x + 1, 2 * x - 3});
    }
    return rows;
}

}  // namespace rows_fixture
