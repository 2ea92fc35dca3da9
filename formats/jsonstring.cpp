#include "jsonstring.h"

#include <algorithm>
#include <cstring>

namespace korvix {

namespace {

constexpr bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

} // namespace

void appendJsonString(std::string &out, std::string_view text)
{
    // Most texts have nothing to escape: they go out in one copy.
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return needsEscape(static_cast<unsigned char>(c)); })) {
        const std::size_t at = out.size();
        out.resize(at + text.size() + 2);
        char *to = out.data() + at;
        *to = '"';
        std::memcpy(to + 1, text.data(), text.size());
        to[text.size() + 1] = '"';
        return;
    }
    // Runs of plain bytes go out in one piece: the texts are mostly keys and
    // words without anything to escape, and one byte at a time was a fifth of
    // bench_calculation batchToJsonExplained.
    out.push_back('"');
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsEscape(c))
            continue;
        out.append(text.data() + plainFrom, i - plainFrom);
        if (c < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            out.append(escape, sizeof escape);
        } else {
            const char escape[] = {'\\', char(c)};
            out.append(escape, sizeof escape);
        }
        plainFrom = i + 1;
    }
    out.append(text.data() + plainFrom, text.size() - plainFrom);
    out.push_back('"');
}

} // namespace korvix
