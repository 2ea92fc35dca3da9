#pragma once

#include <string>
#include <string_view>

namespace korvix::cli {

// A value as a message shows it, in double quotes: safe for a terminal and
// on one line. Control bytes, backslashes and bytes that are no UTF-8 are
// written as escapes (\n, \x1b, \0, \\); a value longer than a line can hold
// is cut after its first characters, marked "..." and followed by its length.
std::string quotedForMessage(std::string_view value);

// The same escapes over a whole message (without cutting it), as a last guard
// for texts that come from elsewhere: file names, the system's reasons.
std::string printableLine(std::string_view text);

} // namespace korvix::cli
