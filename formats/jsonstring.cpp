#include "jsonstring.h"

#include <cstdint>
#include <cstring>

namespace korvix {

namespace {

constexpr bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

// Whether any of the eight bytes needs escaping: the tests for a byte below
// 0x20 and for a zero byte (left by a quote or a backslash) are exact for the
// word as a whole, which is all a run of plain bytes needs to know.
constexpr bool anyNeedsEscape(std::uint64_t bytes)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    const auto anyZero = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
    const std::uint64_t below20 = (bytes - 0x20 * ones) & ~bytes & highs;
    return (below20 | anyZero(bytes ^ ('"' * ones)) | anyZero(bytes ^ ('\\' * ones))) != 0;
}

} // namespace

char *writeJsonString(char *to, std::string_view text)
{
    *to++ = '"';
    const char *from = text.data();
    const char *const end = from + text.size();
    while (from != end) {
        // Runs of plain bytes go out in one copy: the texts are mostly keys,
        // designations and sentences with nothing to escape.
        const char *plain = from;
        for (std::uint64_t bytes; end - plain >= 8; plain += 8) {
            std::memcpy(&bytes, plain, 8);
            if (anyNeedsEscape(bytes))
                break;
        }
        while (plain != end && !needsEscape(static_cast<unsigned char>(*plain)))
            ++plain;
        std::memcpy(to, from, std::size_t(plain - from));
        to += plain - from;
        if (plain == end)
            break;
        const auto c = static_cast<unsigned char>(*plain);
        *to++ = '\\';
        if (c < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            const char escape[] = {'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            std::memcpy(to, escape, sizeof escape);
            to += sizeof escape;
        } else {
            *to++ = char(c);
        }
        from = plain + 1;
    }
    *to++ = '"';
    return to;
}

void appendJsonString(std::string &out, std::string_view text)
{
    const std::size_t at = out.size();
    out.resize(at + jsonStringRoom(text.size()));
    char *const start = out.data();
    out.resize(std::size_t(writeJsonString(start + at, text) - start));
}

} // namespace korvix
