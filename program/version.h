#pragma once

#include <string_view>

namespace korvix {

// The version of korvix and korvix-select, as the build names it.
std::string_view programVersion();

} // namespace korvix
