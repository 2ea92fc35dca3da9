#pragma once

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvix {

// Raised when a value cannot be kept in a stored real. The text is what the
// window's error report shows to the user.
class FloatingPointError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A value known to be kept by a stored real exactly as it is, from a check
// made once for a whole pass of stores (bench_calculation typicalCase). Only
// the watch of that pass makes them.
class KeptReal
{
    friend class StoreWatch;
    friend class StoredReal;
    explicit constexpr KeptReal(double value) noexcept : m_value(value) {}
    double m_value;
};

// A real quantity of the selection state. Its range is that of the reals the
// program has always stored: a magnitude of 2^127 or more cannot be stored
// (the assignment throws and the old value stays), and a magnitude below
// 2^-128 is kept as 0. Every field of the state is of this type, so no store
// can bypass the check: a kept real has been through it.
class StoredReal
{
public:
    constexpr StoredReal() noexcept = default;
    StoredReal(double value) : m_value(checked(value)) {} // NOLINT: implicit on purpose

    StoredReal &operator=(double value)
    {
        m_value = checked(value);
        return *this;
    }

    StoredReal &operator=(KeptReal value) noexcept
    {
        m_value = value.m_value;
        return *this;
    }

    constexpr operator double() const noexcept { return m_value; } // NOLINT
    constexpr double value() const noexcept { return m_value; }

    // The value as it would be stored; throws FloatingPointError when it cannot be.
    // Inline: the calculation stores thousands of values per run, many of them 0
    // (bench_calculation typicalCase).
    // A binary exponent from -128 to 126 is exactly a magnitude in range; 0 (of
    // either sign) is kept as +0; all else is rare and taken out of line.
    static double checked(double value)
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const auto biasedExponent = static_cast<unsigned>(bits >> 52) & 0x7ffU;
        if (biasedExponent - kLowestBiasedExponent <= kBiasedExponentSpan) [[likely]]
            return value;
        if (value == 0)
            return 0.0;
        return outsideRange(value);
    }

    static constexpr double kUpperLimit = 0x1p127;
    static constexpr double kLowerLimit = 0x1p-128;

private:
    static constexpr unsigned kLowestBiasedExponent = 1023 - 128;
    static constexpr unsigned kBiasedExponentSpan = 126 + 128;

    static double outsideRange(double value);

    double m_value = 0.0;
};

inline constexpr const char *kOverflowText = "Floating point overflow";
inline constexpr const char *kInvalidOperationText = "Invalid floating point operation";

} // namespace korvix
