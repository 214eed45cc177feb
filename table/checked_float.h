// IEEE arithmetic that reports the faults a trapping floating-point unit
// would: an infinite result from finite operands is an overflow, a NaN from
// operands that are not NaN (inf - inf, inf * 0, ...) is an invalid
// operation, and so is an ordered comparison that meets a NaN. Quiet NaNs
// pass through without a fault, as they do under the traps.
//
// Checking results instead of unmasking processor traps keeps the
// floating-point environment of the process untouched and works the same on
// every platform.
#pragma once

#include <cmath>

#include "table/slope_table.h"

namespace table::checked {

template <typename T>
[[gnu::noinline, gnu::cold]] T NonFiniteResult(T value, T left, T right) {
    if (std::isnan(value)) {
        if (!std::isnan(left) && !std::isnan(right)) throw InvalidOperationError();
    } else if (std::isfinite(left) && std::isfinite(right)) {
        throw OverflowError();
    }
    return value;
}

// A finite result is never a fault; only NaN and infinity need a closer look.
template <typename T>
inline T Result(T value, T left, T right) {
    if (std::isfinite(value)) [[likely]] return value;
    return NonFiniteResult(value, left, right);
}

template <typename T>
T Add(T l, T r) { return Result<T>(l + r, l, r); }
template <typename T>
T Sub(T l, T r) { return Result<T>(l - r, l, r); }
template <typename T>
T Mul(T l, T r) { return Result<T>(l * r, l, r); }
// Division by zero would be a fault of its own; the table never divides by
// anything but a non-zero constant, so it is not modelled here.
template <typename T>
T Div(T l, T r) { return Result<T>(l / r, l, r); }

// 64 -> 32 bits, round to nearest even; a finite value beyond the 32-bit
// range overflows.
inline float Narrow(double value) {
    const float narrowed = static_cast<float>(value);
    if (std::isinf(narrowed) && std::isfinite(value)) throw OverflowError();
    return narrowed;
}

// Ordered "less than": a NaN on either side is an invalid operation.
inline bool Less(float l, float r) {
    if (std::isnan(l) || std::isnan(r)) throw InvalidOperationError();
    return l < r;
}

}  // namespace table::checked
