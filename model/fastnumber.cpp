#include "fastnumber.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvix {

namespace {

__extension__ using Wide = unsigned __int128;

char *writeGeneral17(char *first, double value)
{
    return std::to_chars(first, first + kNumber17Size, value, std::chars_format::general, 17).ptr;
}

// Up to 10^22, the largest scale a value from 2^-16 up needs.
constexpr std::array<Wide, 23> kPowersOfTen = [] {
    std::array<Wide, 23> powers{};
    Wide power = 1;
    for (Wide &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

constexpr std::uint64_t kSeventeenDigits = 10'000'000'000'000'000; // the smallest 17-digit number

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// The 17 digits of a number below 10^17, leading zeros included: the last
// eight and the first nine each in 32-bit arithmetic, which is quicker than
// dividing the whole by 100 eight times.
void writeSeventeenDigits(char *to, std::uint64_t digits)
{
    auto high = std::uint32_t(digits / 100'000'000);
    auto low = std::uint32_t(digits % 100'000'000);
    for (int i = 15; i >= 9; i -= 2) {
        std::memcpy(to + i, kDigitPairs + 2 * (low % 100), 2);
        low /= 100;
    }
    for (int i = 7; i >= 1; i -= 2) {
        std::memcpy(to + i, kDigitPairs + 2 * (high % 100), 2);
        high /= 100;
    }
    to[0] = char('0' + high);
}

// A positive value from 2^-16 up to 2^52, with 17 significant digits as the general format writes
// them: the exact binary value times a power of ten, rounded half to even in 128-bit integers, so
// the digits are those the exact decimal value rounds to.
char *writeByIntegers(char *first, std::uint64_t bits)
{
    const int biased = int(bits >> 52);
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int shift = 1075 - biased; // value = mantissa / 2^shift, shift from 1 to 68
    // The decimal exponent is that of 2^(biased - 1023) or one above it;
    // 1233 / 2^12 is just below log10(2), near enough over these exponents.
    int exponent = ((biased - 1023) * 1233) >> 12;
    Wide scaled = Wide(mantissa) * kPowersOfTen[16 - exponent];
    if ((scaled >> shift) >= 10 * kSeventeenDigits) {
        ++exponent;
        scaled = Wide(mantissa) * kPowersOfTen[16 - exponent];
    }
    std::uint64_t digits = std::uint64_t(scaled >> shift);
    const Wide rest = scaled & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    if (rest > half || (rest == half && (digits & 1)))
        ++digits;
    if (digits == 10 * kSeventeenDigits) {
        digits = kSeventeenDigits;
        ++exponent;
    }

    char text[17];
    writeSeventeenDigits(text, digits);
    int length = 17; // without the trailing zeros, which the general format drops
    while (text[length - 1] == '0')
        --length;

    if (exponent < -4) {
        // d.ddd e-0X; below 2^-16 only -05 comes this way.
        *first++ = text[0];
        if (length > 1) {
            *first++ = '.';
            std::memcpy(first, text + 1, std::size_t(length - 1));
            first += length - 1;
        }
        std::memcpy(first, "e-0", 3);
        first[3] = char('0' - exponent);
        return first + 4;
    }
    if (exponent < 0) {
        std::memcpy(first, "0.0000", std::size_t(1 - exponent));
        first += 1 - exponent;
        std::memcpy(first, text, std::size_t(length));
        return first + length;
    }
    const int whole = exponent + 1;
    std::memcpy(first, text, std::size_t(whole));
    first += whole;
    if (length > whole) {
        *first++ = '.';
        std::memcpy(first, text + whole, std::size_t(length - whole));
        first += length - whole;
    }
    return first;
}

} // namespace

char *writeNumber17(char *first, double value)
{
    // Below 10^17 a whole number is written with all its digits and no exponent.
    if (std::fabs(value) < 1e17) {
        const auto whole = static_cast<long long>(value);
        if (static_cast<double>(whole) == value) {
            // The small ones (counts, zeros, round ratings) fill the results
            // over and over: their digits go out without a division.
            if (whole >= 0 && whole < 100) {
                if (whole == 0 && std::signbit(value))
                    *first++ = '-';
                if (whole < 10) {
                    *first = char('0' + whole);
                    return first + 1;
                }
                std::memcpy(first, kDigitPairs + 2 * whole, 2);
                return first + 2;
            }
            return std::to_chars(first, first + kNumber17Size, whole).ptr;
        }
    }
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = int((bits >> 52) & 0x7ff);
    // From 2^-16 up to the whole numbers, which begin at 2^52.
    if (biased >= 1023 - 16 && biased < 1023 + 52) {
        if (bits >> 63) {
            *first++ = '-';
            bits &= ~(std::uint64_t(1) << 63);
        }
        return writeByIntegers(first, bits);
    }
    return writeGeneral17(first, value);
}

} // namespace korvix
