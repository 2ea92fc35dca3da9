#pragma once

#include <string>
#include <string_view>

namespace korvix {

// A value as a message shows it, in double quotes: safe for a terminal and
// on one line. Control bytes and bytes that are no UTF-8 are written as
// escapes (\n, \x1b, \0), and so are backslashes and quotes (\\, \"), so that
// the value reads back unambiguously; a value longer than a line can hold is
// cut after its first characters, marked "..." and followed by its length.
std::string quotedForMessage(std::string_view value);

// The escapes of control bytes and bytes that are no UTF-8 over a whole
// message, which is not cut, as a last guard for texts that come from
// elsewhere: file names in the report's messages, the system's reasons.
std::string printableLine(std::string_view text);

} // namespace korvix
