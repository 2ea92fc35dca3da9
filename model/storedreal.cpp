/*
 * Handles values that checked passes out of line: NaN or magnitudes of 2^127 or more throw, and
 * magnitudes below 2^-128 become 0.
 */
#include "storedreal.h"

#include <cmath>

namespace korvix {

double StoredReal::outsideRange(double value)
{
    if (std::isnan(value))
        throw FloatingPointError(kInvalidOperationText);
    const double magnitude = std::fabs(value);
    if (magnitude >= kUpperLimit)
        throw FloatingPointError(kOverflowText);
    if (magnitude < kLowerLimit)
        return 0.0;
    return value;
}

} // namespace korvix
