#pragma once

namespace korvix {

// The names the programs go by: in their messages, version lines and the
// documents they make. The window's program also gives its name to Qt, which
// reads it back where a window has no title of its own.
inline constexpr char kWindowProgramName[] = "korvix";
inline constexpr char kSelectProgramName[] = "korvix-select";
// The name the windows, the dialogs and the documents give the program.
inline constexpr char kProgramName[] = "Korvix Calculation Program";

} // namespace korvix
