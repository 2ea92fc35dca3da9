#pragma once

#include <algorithm>
#include <cstddef>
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

// The most FormatFixed writes: the widest finite double has 309 digits before
// the point, and rounding may carry into one more; a sign, the point and the
// decimals (0 to 100) besides.
constexpr std::size_t fixedTextRoom(int width, int decimals)
{
    const std::size_t shown = 312 + std::size_t(std::clamp(decimals, 0, 100));
    return std::max(shown, std::size_t(std::max(width, 0)));
}

// The same text written at `to`, which has room for fixedTextRoom(width,
// decimals) characters; returns its end.
char *writeFixed(char *to, double value, int width, int decimals);

// Room enough for any text writeTrimmedFixed3 writes: up to 309 digits before
// the point, a sign, the point and three decimals.
inline constexpr int kTrimmedFixed3Size = 320;

// Writes the finite value rounded to three decimals as std::to_chars writes it
// in the fixed format at precision 3 (the exact binary value, halves to the
// even neighbour), without the trailing zeros of the decimals, without a point
// that has none left, and "0" for what rounds to a negative zero. Below 2^53
// the text comes from integer arithmetic. `first` must have room for
// kTrimmedFixed3Size characters.
char *writeTrimmedFixed3(char *first, double value);

} // namespace korvix
