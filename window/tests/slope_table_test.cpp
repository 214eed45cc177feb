// The value table as the program makes it: a click's six texts through the
// computation into the list's rows store, each entry read back as the list
// shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "table/slope_table.h"
#include "window/calculation.h"
#include "window/rows_store.h"

namespace {

using table::SlopeInputs;

// The tables below are written with "," as decimal and "." as thousands
// separator.
class SlopeTable : public ::testing::Test {
protected:

    // Runs one click into an empty list; rows holds the texts of whatever
    // was appended, also on an error, and store its numbers.
    template <typename Error = void>
    void Run(const SlopeInputs& in) {
        rows.clear();
        store.Clear();
        // Read back however the click ends.
        struct ReadBack {
            SlopeTable& test;
            ~ReadBack() {
                for (std::size_t e = 0; e < test.store.Count(); ++e) test.rows.push_back(test.store.Text(e));
            }
        } readBack{*this};
        if constexpr (std::is_void_v<Error>) {
            window::Calculate(in, store, result);
        } else {
            EXPECT_THROW(window::Calculate(in, store, result), Error);
        }
    }

    std::vector<std::string> rows;
    window::RowsStore store;
    window::Calculation result;
    separators_fixture::WithSeparators separators_{separators_fixture::kGerman};
};

const std::string kHeader(table::kHeader);

TEST_F(SlopeTable, HeaderIsSixteenCharactersAndDoesNotLineUp) {
    EXPECT_EQ(kHeader, " x   | y    | m ");
    EXPECT_EQ(kHeader.size(), 16u);
}

TEST_F(SlopeTable, RowsOfTheWorkedExamples) {
    struct Case {
        SlopeInputs in;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"1", "0", "0", "0", "3", "1"}, {kHeader, "0,00 | 0,00 | 0,00", "1,00 | 1,00 | 2,00", "2,00 | 4,00 | 4,00"}},
        {{"0", "0", "0", "0", "0", "0"}, {kHeader, "0,00 | 0,00 | 0,00"}},
        {{"1", "0", "0", "2", "2", "1"}, {kHeader, "2,00 | 4,00 | 4,00"}},            // x1 = x2
        {{"0", "0", "0", "5", "3", "1"}, {kHeader, "5,00 | 0,00 | 0,00"}},            // x1 > x2
        {{"0", "0", "0", "5", "3", "-2"}, {kHeader, "5,00 | 0,00 | 0,00"}},
        {{"1", "0", "0", "1e19", "2e19", "1e19"},
         {kHeader, "9.999.999.981.000.000.000,00 | 99.999.996.800.000.000.000.000.000.000.000.000.000,00 | 0,00"}},
        {{"NaN", "0", "0", "0", "2", "1"}, {kHeader, "0,00 | Nan | Nan", "1,00 | Nan | Nan"}},
        {{"0", "0", "1e-3", "0", "1", "0,25"},
         {kHeader, "0,00 | 0,00 | 0,00", "0,25 | 0,00 | 0,00", "0,50 | 0,00 | 0,00", "0,75 | 0,00 | 0,00"}},
    };
    for (const Case& c : cases) {
        Run(c.in);
        EXPECT_EQ(rows, c.expected) << "a=" << c.in.a << " x1=" << c.in.x1 << " x2=" << c.in.x2 << " sw=" << c.in.sw;
    }
}

TEST_F(SlopeTable, ShiftedParabolaInHalfSteps) {
    Run({"1", "2", "-3", "-2", "2", "0,5"});
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[1], "-2,00 | -3,00 | -2,00");
    EXPECT_EQ(rows[3], "-1,00 | -4,00 | 0,00");
    EXPECT_EQ(rows[8], "1,50 | 2,25 | 5,00");
}

TEST_F(SlopeTable, XAccumulatesThirtyTwoBitRounding) {
    Run({"0", "0", "0", "0", "1", "0,1"});
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows.back().substr(0, 4), "0,90");
    for (const std::string& row : rows) EXPECT_NE(row.substr(0, 4), "1,00");
}

TEST_F(SlopeTable, ConversionErrorsComeBeforeAnythingIsAppended) {
    try {
        Run({"abc", "0", "xyz", "0", "1", "1"});
        FAIL() << "no error";
    } catch (const numtext::ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"abc\" is an invalid float");
    }
    EXPECT_TRUE(rows.empty());
    Run<numtext::ConversionError>({"1", "0", "0", "0", "1", ""});
    EXPECT_TRUE(rows.empty());
}

TEST_F(SlopeTable, ReadValueTooLargeForThirtyTwoBitsOverflowsAtItsField) {
    // "abc" in a later field is never read.
    Run<table::OverflowError>({"1", "1e39", "abc", "0", "1", "1"});
    EXPECT_TRUE(rows.empty());
    // 2^128 - 2^103 is the first magnitude that narrowing cannot hold.
    Run<table::OverflowError>({"340282356779733661637539395458142568448", "0", "0", "0", "1", "1"});
    Run({"3,4028235677973362e38", "0", "0", "0", "1", "1"});
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(SlopeTable, ArithmeticFaultsKeepTheRowsAppendedBeforeThem) {
    struct Case {
        SlopeInputs in;
        std::size_t rowsKept;
        bool overflow;  // else invalid operation
    };
    const Case cases[] = {
        {{"1", "0", "0", "2e19", "3e19", "1e19"}, 1, true},    // y about 4e38: header only
        {{"1", "0", "0", "1e19", "5e19", "1e19"}, 2, true},    // second row overflows
        {{"0", "0", "0", "3e38", "Inf", "1e38"}, 2, true},     // x + sw beyond the range
        {{"Inf", "0", "0", "0", "1", "1"}, 1, false},          // inf * 0 in fx
        {{"0", "Inf", "-Inf", "1", "2", "1"}, 1, false},       // inf - inf
        {{"0", "0", "0", "0", "NaN", "1"}, 2, false},          // comparison with NaN x2
        {{"0", "0", "0", "NaN", "1", "1"}, 2, false},          // NaN x1
        {{"0", "0", "0", "0", "1", "NaN"}, 2, false},          // NaN step width
    };
    for (const Case& c : cases) {
        if (c.overflow) {
            Run<table::OverflowError>(c.in);
        } else {
            Run<table::InvalidOperationError>(c.in);
        }
        ASSERT_EQ(rows.size(), c.rowsKept) << "a=" << c.in.a << " x1=" << c.in.x1;
        EXPECT_EQ(rows[0], kHeader);
    }
}

TEST_F(SlopeTable, EndlessTablesAreRefusedBeforeTheHeader) {
    const SlopeInputs endless[] = {
        {"1", "0", "0", "0", "1", "0"},          // zero step
        {"1", "0", "0", "5", "3", "-10"},        // steps away from x2
        {"1", "0", "0", "1e8", "2e8", "1"},      // step lost in rounding
        {"1", "0", "0", "0", "Inf", "1"},        // infinite end
        {"1", "0", "0", "0", "100001", "1"},     // one row too many
    };
    for (const SlopeInputs& in : endless) {
        try {
            Run(in);
            FAIL() << "no error for sw=" << in.sw;
        } catch (const table::StepWidthError& e) {
            EXPECT_STREQ(e.what(), "The step width does not reach the end of the interval within 100000 rows");
        }
        EXPECT_TRUE(rows.empty());
    }
}

TEST_F(SlopeTable, LongestTableHasOneHundredThousandRows) {
    Run({"0", "0", "0", "0", "100000", "1"});
    ASSERT_EQ(rows.size(), 100001u);
    EXPECT_EQ(rows.back(), "99.999,00 | 0,00 | 0,00");
}

TEST_F(SlopeTable, WritesWithTheSeparatorsOfTheMoment) {
    Run({"1", "0", "0", "1000", "1001", "1"});
    EXPECT_EQ(rows[1], "1.000,00 | 1.000.000,00 | 2.000,00");
    numtext::NumberSettings = {'.', ','};
    Run({"1", "0", "0", "1000.5", "1001", "1"});
    EXPECT_EQ(rows[1], "1,000.50 | 1,001,000.25 | 2,001.00");
}

TEST_F(SlopeTable, EachRowKeepsItsNumbers) {
    // The row that overflowed is not kept; the one before it is, with its numbers.
    Run<table::OverflowError>({"1", "0", "0", "1e19", "5e19", "1e19"});
    ASSERT_EQ(store.Count(), 2u);
    EXPECT_EQ(store.At(1).numbers.x, 1e19f);
    EXPECT_EQ(result.curves.RowCount(), 1u);
    Run({"1", "0", "0", "0", "3", "1"});
    ASSERT_EQ(store.Count(), 4u);
    const table::SlopeRow last = store.At(3).numbers;
    EXPECT_EQ(last.x, 2.0f);
    EXPECT_EQ(last.y, 4.0f);
    EXPECT_FLOAT_EQ(last.m, 4.00001f);
    EXPECT_EQ(store.Table(0).read.sw, 1.0f);
}

}  // namespace
