#pragma once

namespace korvix {

// Room enough for any number writeNumber17 writes.
inline constexpr int kNumber17Size = 32;

// Writes the value with 17 significant digits, as std::to_chars writes it in
// the general format at precision 17, and returns the end of the text. Whole
// numbers take a short way, the small ones that fill result tables over and
// over without any arithmetic, and the other values the results hold, from
// 2^-16 up, are written from integer arithmetic, the digits sixteen at once;
// only the tiny, huge and non-finite go through std::to_chars. The text is the
// same byte for byte; `first` must have room for kNumber17Size characters, all
// of which it may use as scratch past the text's end.
// Kept for its speed: bench_calculation numbersByShortWays against numbersByToChars.
char *writeNumber17(char *first, double value);

} // namespace korvix
