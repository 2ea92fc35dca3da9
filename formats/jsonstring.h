#pragma once

#include <string>
#include <string_view>

namespace korvix {

// The one way a text goes into JSON: in quotes, with quotes and backslashes
// escaped and control characters as \u00XX; every other byte as it stands.
void appendJsonString(std::string &out, std::string_view text);

} // namespace korvix
