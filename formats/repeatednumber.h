#pragma once

#include "fastnumber.h"

#include <cstddef>
#include <cstring>

namespace korvix {

// The text of the last number written in one place, kept from one writing to
// the next: a value that comes again (a model's ratings row after row, the
// models sharing a profile or a cushioning curve) costs a copy rather than the
// digits again.
class RepeatedNumber
{
public:
    // Writes 17 significant digits, which read back to the same double;
    // `to` has room for kNumber17Size characters.
    char *write(char *to, double value)
    {
        if (std::memcmp(&value, &m_value, sizeof value) != 0) {
            m_value = value;
            m_size = std::size_t(writeNumber17(m_text, value) - m_text);
        }
        // The whole kept room is copied, a size known here, rather than a call
        // for each length; what lies past the number is written over next.
        std::memcpy(to, m_text, sizeof m_text);
        return to + m_size;
    }

private:
    double m_value = 0;
    char m_text[kNumber17Size] = {'0'};
    std::size_t m_size = 1;
};

} // namespace korvix
