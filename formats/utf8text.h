#pragma once

#include <QString>

#include <string_view>

namespace korvix {

// The text UTF-8 bytes stand for, as written: a U+FEFF at their start is a
// character of the text, not a byte order mark to skip.
QString textFromUtf8(std::string_view bytes);

} // namespace korvix
