#include "fastnumber.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace korvix {

namespace {

char *writeGeneral17(char *first, double value)
{
    return std::to_chars(first, first + kNumber17Size, value, std::chars_format::general, 17).ptr;
}

// The texts of k / 10 for k = 0..20 (the overload marker 1.1 among them),
// written once by the general way.
struct RepeatedTexts
{
    struct Text
    {
        char chars[kNumber17Size];
        int size;
    };
    std::array<Text, 21> tenths;

    RepeatedTexts()
    {
        for (int k = 0; k <= 20; ++k)
            fill(tenths[k], k / 10.0);
    }

    static void fill(Text &text, double value)
    {
        text.size = static_cast<int>(writeGeneral17(text.chars, value) - text.chars);
    }
};

const RepeatedTexts &repeatedTexts()
{
    static const RepeatedTexts texts;
    return texts;
}

char *copy(char *first, const RepeatedTexts::Text &text)
{
    std::memcpy(first, text.chars, static_cast<std::size_t>(text.size));
    return first + text.size;
}

} // namespace

char *writeNumber17(char *first, double value)
{
    // Below 10^17 a whole number is written with all its digits and no exponent.
    if (value == std::trunc(value) && std::fabs(value) < 1e17) {
        if (value == 0 && std::signbit(value))
            *first++ = '-';
        return std::to_chars(first, first + kNumber17Size, static_cast<long long>(value)).ptr;
    }
    const double tenths = value * 10;
    if (tenths >= 1 && tenths <= 20) {
        const int k = static_cast<int>(std::lround(tenths));
        if (value == k / 10.0)
            return copy(first, repeatedTexts().tenths[k]);
    }
    return writeGeneral17(first, value);
}

} // namespace korvix
