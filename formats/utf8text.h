#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace korvix {

// The text UTF-8 bytes stand for, as written: a U+FEFF at their start is a
// character of the text, not a byte order mark to skip.
QString textFromUtf8(std::string_view bytes);

// The same text for well-formed UTF-8; nothing where the bytes are none
// (overlong or cut-short sequences, surrogates, code points past U+10FFFF).
std::optional<QString> textIfUtf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

} // namespace korvix
