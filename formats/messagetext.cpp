#include "messagetext.h"

#include <cstdint>

namespace korvix {

namespace {

// Values are cut after this many bytes of escaped text.
constexpr std::size_t kShownLength = 60;

// The length of the well-formed UTF-8 sequence at text[i], or 0 for a byte
// that begins none (stray continuation, overlong form, surrogate, beyond U+10FFFF).
std::size_t utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    // C1 controls (U+0080 to U+009F) act on some terminals like ESC sequences.
    if (lead == 0xC2 && byte(i + 1) < 0xA0)
        return 0;
    return length;
}

void appendHex(std::string &out, std::uint8_t value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(kDigits[value >> 4]);
    out.push_back(kDigits[value & 0xF]);
}

// Appends the escaped form of the character at text[i]; returns the bytes it took.
// In a quoted value backslashes and quotes are escaped too, so that the value
// reads back unambiguously.
std::size_t appendEscaped(std::string &out, std::string_view text, std::size_t i, bool quoted)
{
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c >= 0x80) {
        const std::size_t length = utf8Length(text, i);
        if (length == 0) {
            appendHex(out, c);
            return 1;
        }
        out.append(text.substr(i, length));
        return length;
    }
    switch (c) {
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\t':
        out += "\\t";
        break;
    case '\0':
        out += "\\0";
        break;
    case '\\':
        out += quoted ? "\\\\" : "\\";
        break;
    case '"':
        out += quoted ? "\\\"" : "\"";
        break;
    default:
        if (c < 0x20 || c == 0x7F)
            appendHex(out, c);
        else
            out.push_back(static_cast<char>(c));
    }
    return 1;
}

} // namespace

std::string quotedForMessage(std::string_view value)
{
    std::string out = "\"";
    std::size_t i = 0;
    while (i < value.size() && out.size() <= kShownLength)
        i += appendEscaped(out, value, i, true);
    if (i == value.size())
        return out + "\"";
    return out + "...\" (" + std::to_string(value.size()) + " bytes)";
}

std::string printableLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        i += appendEscaped(out, text, i, false);
    return out;
}

} // namespace korvix
