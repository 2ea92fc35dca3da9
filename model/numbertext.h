#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvix {

// Reads a number typed into an entry field. "." is the decimal separator
// whatever the locale. Accepted: leading blanks, an optional sign, digits with
// an optional point and fraction (either side may be empty, so "." is 0), an
// optional exponent with at least one digit; nothing may follow, not even a
// blank. Values too large for a double come back as +-infinity (the store then
// refuses them), values too small as 0.
std::optional<double> ParseNumber(std::string_view text);

// Fixed-point text: rounded at the last decimal shown, halves away from zero
// (decided on the exact value of the double), a leading zero below 1, no
// point for 0 decimals, filled on the left with blanks to the width, never cut.
std::string FormatFixed(double value, int width, int decimals);

} // namespace korvix
