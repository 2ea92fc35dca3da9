#include "fastnumber.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(KORVIX_PORTABLE_DIGITS)
#define KORVIX_SSE2_DIGITS 1
#include <emmintrin.h>
#endif

namespace korvix {

namespace {

__extension__ using Wide = unsigned __int128;

char *writeGeneral17(char *first, double value)
{
    return std::to_chars(first, first + kNumber17Size, value, std::chars_format::general, 17).ptr;
}

constexpr std::uint64_t kSeventeenDigits = 10'000'000'000'000'000; // the smallest 17-digit number

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// The binary exponents the integer way takes: from 2^-16 up to the whole numbers at 2^52.
constexpr int kLowestBiased = 1023 - 16;
constexpr int kWholeBiased = 1023 + 52;

// Per binary exponent: the decimal exponent of its smallest value, and the smallest mantissa
// (53 bits, leading one included) whose value reaches the next power of ten, or 2^53 where no
// power of ten lies in the binade. A binade spans a factor of 2, so it holds at most one.
struct DecimalExponent
{
    std::uint64_t nextPowerAt;
    int exponent;
};

// 10^k as a mantissa of the binade with the given shift (value = mantissa / 2^shift), rounded up.
constexpr Wide powerOfTenAsMantissa(int k, int shift)
{
    Wide power = 1;
    for (int i = 0; i < (k < 0 ? -k : k); ++i)
        power *= 10;
    if (k >= 0)
        return power << shift;
    const Wide top = Wide(1) << shift;
    return (top + power - 1) / power;
}

constexpr std::array<DecimalExponent, kWholeBiased - kLowestBiased> kDecimalExponents = [] {
    std::array<DecimalExponent, kWholeBiased - kLowestBiased> table{};
    for (int biased = kLowestBiased; biased < kWholeBiased; ++biased) {
        const int shift = 1075 - biased;
        const Wide low = Wide(1) << 52;
        int exponent = -6;
        while (powerOfTenAsMantissa(exponent + 1, shift) <= low)
            ++exponent;
        const Wide next = powerOfTenAsMantissa(exponent + 1, shift);
        table[std::size_t(biased - kLowestBiased)] = {
            next < (Wide(1) << 53) ? std::uint64_t(next) : std::uint64_t(1) << 53, exponent};
    }
    return table;
}();

// Scaling by 10^s is scaling by 5^s and shifting left by s, which takes off s of the shift right
// the binary exponent asks for: what is left lies in 0 to 63, so the digits and the rest come
// from 64-bit halves of the product, and 5^21 fits 64 bits as 10^21 would not.
constexpr int kLargestScale = 21;

constexpr std::array<std::uint64_t, kLargestScale + 1> kPowersOfFive = [] {
    std::array<std::uint64_t, kLargestScale + 1> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t &p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

constexpr bool shiftsLeftFitWords()
{
    for (int biased = kLowestBiased; biased < kWholeBiased; ++biased) {
        const int exponent = kDecimalExponents[std::size_t(biased - kLowestBiased)].exponent;
        for (const int e : {exponent, exponent + 1}) {
            const int scale = 16 - e;
            const int left = (1075 - biased) - scale;
            if (scale < 0 || scale > kLargestScale || left < 0 || left > 63)
                return false;
        }
    }
    return true;
}
static_assert(shiftsLeftFitWords());

#if KORVIX_SSE2_DIGITS
// Four 16-bit lanes of numbers below 10^4 as the lanes [abcd, efgh, ...] hold them, into their
// eight digits a to h, one a lane: each lane takes abcd / 10^3, / 10^2, / 10 and / 1 by two
// high-half multiplies, and less ten times its left neighbour leaves one digit.
__m128i digitLanes(__m128i halves)
{
    const __m128i times4 = _mm_slli_epi64(halves, 2);
    const __m128i twice = _mm_unpacklo_epi16(times4, times4);
    const __m128i spread = _mm_unpacklo_epi32(twice, twice);
    const __m128i scaled = _mm_mulhi_epu16(
        spread, _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768));
    const __m128i heads = _mm_mulhi_epu16(
        scaled, _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768));
    return _mm_sub_epi16(heads, _mm_slli_epi64(_mm_mullo_epi16(heads, _mm_set1_epi16(10)), 16));
}

// The sixteen digits of two numbers below 10^8 as the values 0 to 9, `high`'s first.
__m128i sixteenDigitValues(std::uint32_t high, std::uint32_t low)
{
    const __m128i numbers =
        _mm_unpacklo_epi64(_mm_cvtsi32_si128(int(high)), _mm_cvtsi32_si128(int(low)));
    const __m128i quotients =
        _mm_srli_epi64(_mm_mul_epu32(numbers, _mm_set1_epi32(int(0xd1b7'1759))), 45); // n / 10^4
    const __m128i remainders =
        _mm_sub_epi32(numbers, _mm_mul_epu32(quotients, _mm_set1_epi32(10'000)));
    return _mm_packus_epi16(digitLanes(_mm_unpacklo_epi16(quotients, remainders)),
                            digitLanes(_mm_unpackhi_epi16(quotients, remainders)));
}

// For each place of the point, the bytes before it set.
alignas(16) constexpr std::array<std::array<unsigned char, 16>, 17> kBeforePlace = [] {
    std::array<std::array<unsigned char, 16>, 17> masks{};
    for (std::size_t place = 0; place < masks.size(); ++place)
        for (std::size_t i = 0; i < place && i < 16; ++i)
            masks[place][i] = 0xff;
    return masks;
}();

// Digits 2 to 17 of the text, and how many of them at the end are zeros.
struct SixteenDigits
{
    __m128i text;
    int trailingZeros;
};

SixteenDigits sixteenDigits(std::uint32_t high, std::uint32_t low)
{
    const __m128i values = sixteenDigitValues(high, low);
    const auto zeros =
        std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(values, _mm_setzero_si128())));
    return {_mm_add_epi8(values, _mm_set1_epi8('0')), std::countl_one(zeros)};
}

void store16(char *to, const SixteenDigits &digits)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), digits.text);
}

// The seventeen digits with the point after the first `whole` (1 to 16), and scratch up to 18
// characters: every digit one place on, where those after the point go, then the first sixteen
// places again, the digits before the point where they are.
void writeWithPoint(char *first, char lead, const SixteenDigits &rest, int whole)
{
    store16(first + 2, rest);
    const __m128i leadLane = _mm_cvtsi32_si128(lead);
    const __m128i inPlace = _mm_or_si128(_mm_slli_si128(rest.text, 1), leadLane);
    const __m128i movedOn = _mm_or_si128(_mm_slli_si128(rest.text, 2), _mm_slli_si128(leadLane, 1));
    const __m128i before =
        _mm_load_si128(reinterpret_cast<const __m128i *>(kBeforePlace[std::size_t(whole)].data()));
    _mm_storeu_si128(
        reinterpret_cast<__m128i *>(first),
        _mm_or_si128(_mm_and_si128(before, inPlace), _mm_andnot_si128(before, movedOn)));
    first[whole] = '.';
}
#else
// The eight digits of a number below 10^8 as the values 0 to 9 in eight bytes, the first digit
// in the lowest byte: the number is split into halves, quarters and digits all lanes at once.
// Each quotient is a multiply and a shift, exact over its lane's range, and the lane pair
// (quotient, remainder) is made as (lanes << width) - quotient * (divisor << width - 1).
std::uint64_t eightDigitValues(std::uint32_t number)
{
    const std::uint64_t high = (std::uint64_t(number) * 109'951'163) >> 40; // n / 10^4
    std::uint64_t lanes = (std::uint64_t(number) << 32) - high * ((10'000ULL << 32) - 1);
    // n / 100 as (n * 5243) >> 19 is exact below 43,699.
    const std::uint64_t hundreds = ((lanes * 5243) >> 19) & 0x0000'007f'0000'007f;
    lanes = (lanes << 16) - hundreds * ((100ULL << 16) - 1);
    // n / 10 as (n * 103) >> 10 is exact below 179.
    const std::uint64_t tens = ((lanes * 103) >> 10) & 0x000f'000f'000f'000f;
    return (lanes << 8) - tens * ((10ULL << 8) - 1);
}

void storeEightDigits(char *to, std::uint64_t values)
{
    const std::uint64_t text = values + 0x3030'3030'3030'3030;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(to, &text, 8);
    } else {
        for (int i = 0; i < 8; ++i)
            to[i] = char(text >> (8 * i));
    }
}

struct SixteenDigits
{
    char text[16];
    int trailingZeros;
};

SixteenDigits sixteenDigits(std::uint32_t high, std::uint32_t low)
{
    SixteenDigits digits{};
    const std::uint64_t highValues = eightDigitValues(high);
    const std::uint64_t lowValues = eightDigitValues(low);
    storeEightDigits(digits.text, highValues);
    storeEightDigits(digits.text + 8, lowValues);
    // A zero digit is a zero byte, and the last digits sit in the highest bytes.
    if (low != 0)
        digits.trailingZeros = std::countl_zero(lowValues) >> 3;
    else if (high != 0)
        digits.trailingZeros = 8 + (std::countl_zero(highValues) >> 3);
    else
        digits.trailingZeros = 16;
    return digits;
}

void store16(char *to, const SixteenDigits &digits)
{
    std::memcpy(to, digits.text, 16);
}

// The seventeen digits with the point after the first `whole` (1 to 16), and scratch up to 30
// characters. The copies are of a fixed size, cheaper than of the exact one.
void writeWithPoint(char *first, char lead, const SixteenDigits &rest, int whole)
{
    char text[32] = {lead};
    std::memcpy(text + 1, rest.text, 16);
    std::memcpy(first, text, 16);
    if (whole <= 14)
        std::memcpy(first + whole + 1, text + whole, 16);
    else
        std::memcpy(first + whole + 1, text + whole, 8);
    first[whole] = '.';
}
#endif

// A positive value from 2^-16 up to 2^52, with 17 significant digits as the general format writes
// them: the exact binary value times a power of ten, rounded half to even in 128-bit integers, so
// the digits are those the exact decimal value rounds to. Writes scratch after the text's end, up
// to kNumber17Size - 1 characters from `first`.
char *writeByIntegers(char *first, std::uint64_t bits)
{
    const int biased = int(bits >> 52);
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int shift = 1075 - biased; // value = mantissa / 2^shift, shift from 1 to 68
    const DecimalExponent &decimal = kDecimalExponents[std::size_t(biased - kLowestBiased)];
    int exponent = decimal.exponent + (mantissa >= decimal.nextPowerAt ? 1 : 0);
    const int scale = 16 - exponent;        // from 1 to 21
    const int right = (shift - scale) & 63; // from 0 to 47, see shiftsLeftFitWords
    const Wide scaled = Wide(mantissa) * kPowersOfFive[std::size_t(scale)];
    std::uint64_t digits = std::uint64_t(scaled >> right);
    const std::uint64_t rest = std::uint64_t(scaled) & ((std::uint64_t(1) << right) - 1);
    // Up above the half, and at the half to the even neighbour; with no rest nothing moves.
    if (2 * rest + (digits & 1) > (std::uint64_t(1) << right))
        ++digits;
    if (digits == 10 * kSeventeenDigits) {
        digits = kSeventeenDigits;
        ++exponent;
    }

    const auto leading = std::uint32_t(digits / 100'000'000); // the first nine digits
    const auto last = std::uint32_t(digits - std::uint64_t(leading) * 100'000'000);
    const std::uint32_t leadingDigit = leading / 100'000'000;
    const std::uint32_t middle = leading - leadingDigit * 100'000'000;
    const SixteenDigits after = sixteenDigits(middle, last);
    const char lead = char('0' + leadingDigit);
    // The length without the trailing zeros, which the general format drops.
    const int length = 17 - after.trailingZeros;

    // What the stores write past the text's end stays within the room.
    if (exponent < -4) {
        // d.ddd e-0X; below 2^-16 only -05 comes this way.
        first[0] = lead;
        first[1] = '.';
        store16(first + 2, after);
        first += length > 1 ? length + 1 : 1;
        std::memcpy(first, "e-05", 4);
        return first + 4;
    }
    if (exponent < 0) {
        std::memcpy(first, "0.000000", 8);
        first += 1 - exponent;
        first[0] = lead;
        store16(first + 1, after);
        return first + length;
    }
    const int whole = exponent + 1; // from 1 to 16
    writeWithPoint(first, lead, after, whole);
    return length <= whole ? first + whole : first + length + 1;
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
    if (biased >= kLowestBiased && biased < kWholeBiased) {
        if (bits >> 63) {
            *first++ = '-';
            bits &= ~(std::uint64_t(1) << 63);
        }
        return writeByIntegers(first, bits);
    }
    return writeGeneral17(first, value);
}

} // namespace korvix
