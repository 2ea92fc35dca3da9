#include "jsonstring.h"

#include <cstring>

namespace korvix {

namespace {

constexpr bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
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
