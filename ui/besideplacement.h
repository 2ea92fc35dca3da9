#pragma once

#include <QMargins>
#include <QRect>

namespace korvix {

// Where a window stands beside its owner: the outer rectangle (frame
// included) for a window of the given outer size, wholly inside the
// available area of the owner's screen. To the right of the owner when it
// fits there, else to the left; when neither side has room it overlaps the
// owner at the screen's edge on the side with more room. Vertically level
// with the owner, moved up or down as far as the area asks; a window larger
// than the area is made as small as the area.
QRect placeBeside(const QRect &ownerFrame, QSize frameSize, const QRect &available);

// The gap between the owner and a window standing beside it.
inline constexpr int kBesideGap = 8;

} // namespace korvix
