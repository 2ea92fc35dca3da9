#pragma once

#include <QImage>

namespace korvix {

// Geometry of the speed page's animation strip: frames of the control's size
// side by side, plus two spare columns at the right end that no frame reaches.
inline constexpr int kSpeedFrameWidth = 150;
inline constexpr int kSpeedFrameHeight = 56;
inline constexpr int kSpeedFrameCount = 8;
inline constexpr int kSpeedStripWidth = kSpeedFrameCount * kSpeedFrameWidth + 2;

// The strip as a 256-colour picture on silver: a rodless cylinder whose
// carriage runs from the left end cap (frame 0) to the right one (frame 4)
// and back (frames 5 to 7), so that looping shows it travelling to and fro.
QImage speedStripImage();

} // namespace korvix
