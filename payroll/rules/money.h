#pragma once

// Whole-yen money and the roundings the pay rules use. Every rule that is
// written as a decimal rate is evaluated exactly on integers and then rounded
// as the rule says, so no result depends on floating point.

#include <cstdint>
#include <limits>

namespace payroll
{

// Whole yen. Sums and products are formed in 64 bits; an amount that is
// shown, stored or posted must still fit a signed 32-bit value (fitsInt32).
using Yen = std::int64_t;

// The largest whole number not above numerator / denominator (denominator > 0).
constexpr Yen floorDiv(Yen numerator, Yen denominator)
{
    Yen quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return quotient;
}

// numerator / denominator rounded to the nearest whole number, an exact half
// going to the even neighbour (denominator > 0).
constexpr Yen roundHalfEvenDiv(Yen numerator, Yen denominator)
{
    Yen quotient = floorDiv(numerator, denominator);
    const Yen twiceRemainder = 2 * (numerator - quotient * denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// Rounds down to a multiple of unit (unit > 0); negative amounts go further down.
constexpr Yen downTo(Yen amount, Yen unit)
{
    return floorDiv(amount, unit) * unit;
}
constexpr Yen downTo10(Yen amount)
{
    return downTo(amount, 10);
}
constexpr Yen downTo100(Yen amount)
{
    return downTo(amount, 100);
}
constexpr Yen downTo1000(Yen amount)
{
    return downTo(amount, 1000);
}

constexpr bool fitsInt32(Yen amount)
{
    return amount >= std::numeric_limits<std::int32_t>::min() &&
           amount <= std::numeric_limits<std::int32_t>::max();
}

} // namespace payroll
