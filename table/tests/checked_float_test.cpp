/*
 * Pins down which results count as faults: a NaN or infinity that the operands already carried
 * passes through, one newly made from them throws, and an ordered comparison throws on any NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "table/checked_float.h"
#include "table/slope_table.h"

namespace {

TEST(CheckedFloat, FaultsArePredictedFromOperandsAndResult) {
    using namespace table::checked;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(Mul(inf, 0.0), table::InvalidOperationError);
    EXPECT_THROW(Sub(inf, inf), table::InvalidOperationError);
    EXPECT_THROW(Add(-inf, inf), table::InvalidOperationError);
    EXPECT_THROW(Mul(1e308, 10.0), table::OverflowError);
    EXPECT_THROW(Add(1.7e308, 1.7e308), table::OverflowError);
    EXPECT_THROW(Div(1e308, 1e-5), table::OverflowError);
    EXPECT_EQ(Mul(inf, 2.0), inf);           // already infinite: no fault
    EXPECT_TRUE(std::isnan(Mul(nan, 0.0)));  // quiet NaN passes
    EXPECT_TRUE(std::isnan(Add(nan, inf)));
    EXPECT_EQ(Mul(1e-300, 1e-300), 0.0);     // underflow does not trap
    EXPECT_THROW(Less(std::nanf(""), 1.0f), table::InvalidOperationError);
    EXPECT_THROW(Less(1.0f, std::nanf("")), table::InvalidOperationError);
    EXPECT_TRUE(Less(1.0f, 2.0f));
    // The midpoint between the largest float and 2^128 is 3.4028235677973366e38. The double just
    // below it rounds down to the largest float; the midpoint itself is a tie that goes to even,
    // hence to infinity, and throws.
    EXPECT_EQ(Narrow(3.4028235677973362e38), std::numeric_limits<float>::max());
    EXPECT_THROW(Narrow(3.4028235677973366e38), table::OverflowError);
    EXPECT_TRUE(std::isinf(Narrow(inf)));
    EXPECT_TRUE(std::isnan(Narrow(nan)));
}

}  // namespace
