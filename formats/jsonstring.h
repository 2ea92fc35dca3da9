#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvix {

// The one way a text goes into JSON: in quotes, with quotes and backslashes
// escaped and control characters as \u00XX; every other byte as it stands.
void appendJsonString(std::string &out, std::string_view text);

// The most a text of `size` bytes takes in JSON: every byte as \u00XX, and the quotes.
constexpr std::size_t jsonStringRoom(std::size_t size)
{
    return 6 * size + 2;
}

// The same text written at `to`, which has room for jsonStringRoom(text.size());
// returns its end.
char *writeJsonString(char *to, std::string_view text);

} // namespace korvix
