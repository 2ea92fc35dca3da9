#include "numbertext.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace korvix {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal exponent of the leading significant digit of "digits.fraction e exponent",
// saturated: only its sign matters, to tell an overflow from an underflow.
long long leadingExponent(std::string_view integer, std::string_view fraction, long long exponent)
{
    const auto firstNonZero = integer.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos)
        return exponent + static_cast<long long>(integer.size() - firstNonZero - 1);
    const auto inFraction = fraction.find_first_not_of('0');
    return exponent - static_cast<long long>(inFraction) - 1;
}

} // namespace

std::optional<double> ParseNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size())
        return std::nullopt; // nothing, or a lone sign

    const std::size_t integerStart = pos;
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    const std::string_view integer = text.substr(integerStart, pos - integerStart);

    std::string_view fraction;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fractionStart = ++pos;
        while (pos < text.size() && isDigit(text[pos]))
            ++pos;
        fraction = text.substr(fractionStart, pos - fractionStart);
    }

    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        const std::size_t exponentStart = pos;
        while (pos < text.size() && isDigit(text[pos])) {
            // Saturate: any exponent this large already decides the outcome.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        if (pos == exponentStart)
            return std::nullopt; // an exponent needs a digit
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != text.size())
        return std::nullopt;

    if (integer.find_first_not_of('0') == std::string_view::npos &&
        fraction.find_first_not_of('0') == std::string_view::npos)
        return negative ? -0.0 : 0.0;

    std::string normalized;
    normalized.reserve(integer.size() + fraction.size() + 24);
    normalized.append(integer.empty() ? std::string_view("0") : integer);
    normalized.push_back('.');
    normalized.append(fraction);
    normalized.push_back('e');
    normalized.append(std::to_string(exponent));

    double value = 0.0;
    const auto [end, error] =
        std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
    if (error == std::errc::result_out_of_range) {
        value = leadingExponent(integer, fraction, exponent) > 0
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (error != std::errc() || end != normalized.data() + normalized.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

namespace {

// |value| with `decimals` decimals, rounded to nearest with halves away from
// zero. to_chars rounds to nearest too, but sends halves to the even neighbour.
// A half times 2 * 10^d is an odd multiple of 5^d, so it has at most d + 1
// binary digits after the point; its decimal expansion then ends within d + 1
// digits, and printing that many shows it exactly, ending in 5.
std::string roundedDigits(double magnitude, int decimals)
{
    char buffer[512];
    const double scaled = std::ldexp(magnitude, decimals + 1);
    if (std::isfinite(scaled) && scaled == std::floor(scaled)) {
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                std::chars_format::fixed, decimals + 1);
        if (error == std::errc() && end[-1] == '5') {
            std::string digits(buffer, end - 1);
            if (decimals == 0)
                digits.pop_back(); // the point
            // Add one in the last place shown, carrying over nines and the point.
            std::size_t i = digits.size();
            while (i > 0) {
                --i;
                if (digits[i] == '.')
                    continue;
                if (digits[i] != '9') {
                    ++digits[i];
                    return digits;
                }
                digits[i] = '0';
            }
            return "1" + digits;
        }
    }
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                            std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

__extension__ using Wide = unsigned __int128;

// The same digits as roundedDigits for a magnitude from 2^-60 up to 2^53 with
// at most 4 decimals, from integer arithmetic on the exact binary value: the
// grids write thousands of such numbers, and this way costs a fraction of
// writing them through to_chars. Written at `to`, which has room for 32
// characters; null where the magnitude or the decimals are out of its reach.
char *roundedDigitsByIntegers(char *to, double magnitude, int decimals)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = int(bits >> 52);
    if (decimals > 4 || biased < 1023 - 60 || biased >= 1023 + 53)
        return nullptr;
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int shift = 1075 - biased; // magnitude = mantissa / 2^shift, shift from 0 to 112
    constexpr std::uint64_t kScales[] = {1, 10, 100, 1000, 10'000};
    const std::uint64_t scale = kScales[decimals];
    const Wide scaled = Wide(mantissa) * scale;
    std::uint64_t units = std::uint64_t(scaled >> shift); // in the last decimal place shown
    if (shift > 0 && (scaled & (Wide(1) << (shift - 1))) != 0)
        ++units; // halves away from zero, and all above a half
    char *end = std::to_chars(to, to + 32, units / scale).ptr;
    if (decimals > 0) {
        *end++ = '.';
        std::uint64_t fraction = units % scale;
        for (int i = decimals - 1; i >= 0; --i) {
            end[i] = char('0' + fraction % 10);
            fraction /= 10;
        }
        end += decimals;
    }
    return end;
}

} // namespace

// The least room writeFixed has, whatever the width.
constexpr int kFixedRoomFloor = int(fixedTextRoom(0, 0));

char *writeFixed(char *to, double value, int width, int decimals)
{
    decimals = std::clamp(decimals, 0, 100); // the texts use up to 2

    const bool negative = std::signbit(value) && !std::isnan(value);
    char quick[32];
    std::string slow;
    std::string_view digits;
    if (std::isnan(value))
        digits = "NAN";
    else if (std::isinf(value))
        digits = "INF";
    else if (const char *end = roundedDigitsByIntegers(quick, std::fabs(value), decimals))
        digits = std::string_view(quick, std::size_t(end - quick));
    else
        digits = slow = roundedDigits(std::fabs(value), decimals);

    const int length = static_cast<int>(digits.size()) + (negative ? 1 : 0);
    // The tables pad to a few places and the quick digits are short: copies of
    // a fixed size, within the room, cost less than of the exact one.
    constexpr int kFewPlaces = 8;
    if (length < width) {
        if (width - length <= kFewPlaces)
            std::memcpy(to, "        ", kFewPlaces);
        else
            std::memset(to, ' ', std::size_t(width - length));
        to += width - length;
    }
    if (negative)
        *to++ = '-';
    if (digits.data() == quick && width <= kFixedRoomFloor - int(sizeof quick))
        std::memcpy(to, quick, sizeof quick);
    else
        std::memcpy(to, digits.data(), digits.size());
    return to + digits.size();
}

std::string FormatFixed(double value, int width, int decimals)
{
    const std::size_t room = fixedTextRoom(width, decimals);
    constexpr std::size_t kOnStack = 512;
    if (room <= kOnStack) {
        char text[kOnStack];
        return std::string(text, writeFixed(text, value, width, decimals));
    }
    std::string text(room, ' ');
    text.resize(std::size_t(writeFixed(text.data(), value, width, decimals) - text.data()));
    return text;
}

char *writeTrimmedFixed3(char *first, double value)
{
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    bits &= ~(std::uint64_t(1) << 63);
    const int biased = int(bits >> 52);
    if (biased >= 1023 + 53) {
        // Whole numbers all: their digits as to_chars writes them, the decimals zeros.
        char *end =
            std::to_chars(first, first + kTrimmedFixed3Size, value, std::chars_format::fixed, 3)
                .ptr;
        return end - 4;
    }
    // Below 2^-11 everything rounds to zero, 0.0005 itself to the even 0.
    std::uint64_t thousandths = 0;
    if (biased >= 1023 - 11) {
        const std::uint64_t mantissa =
            (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
        const int shift = 1075 - biased;              // from 0 to 63
        const std::uint64_t scaled = mantissa * 1000; // below 2^63
        thousandths = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t(1) << shift) - 1);
        if (2 * rest + (thousandths & 1) > (std::uint64_t(1) << shift))
            ++thousandths;
    }
    if (thousandths == 0) {
        *first = '0';
        return first + 1;
    }
    if (negative)
        *first++ = '-';
    first = std::to_chars(first, first + kTrimmedFixed3Size, thousandths / 1000).ptr;
    const auto decimals = std::uint32_t(thousandths % 1000);
    if (decimals == 0)
        return first;
    const std::uint32_t tenths = decimals / 100;
    const std::uint32_t hundredths = decimals / 10 % 10;
    const std::uint32_t thousandth = decimals % 10;
    first[0] = '.';
    first[1] = char('0' + tenths);
    first[2] = char('0' + hundredths);
    first[3] = char('0' + thousandth);
    return first + (thousandth != 0 ? 4 : hundredths != 0 ? 3 : 2);
}

} // namespace korvix
