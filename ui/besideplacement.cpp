#include "besideplacement.h"

#include <algorithm>

namespace korvix {

QRect placeBeside(const QRect &ownerFrame, QSize frameSize, const QRect &available)
{
    const QSize size = frameSize.boundedTo(available.size());
    // QRect::right() is the last pixel inside, so a rectangle from x of width w ends at x + w - 1.
    const int right = ownerFrame.right() + 1 + kBesideGap;
    const int left = ownerFrame.left() - kBesideGap - size.width();
    int x = 0;
    if (right + size.width() - 1 <= available.right())
        x = right;
    else if (left >= available.left())
        x = left;
    else if (available.right() - ownerFrame.right() >= ownerFrame.left() - available.left())
        x = available.right() + 1 - size.width();
    else
        x = available.left();
    // An owner partly off the screen may leave the side chosen off it too.
    x = std::clamp(x, available.left(), available.right() + 1 - size.width());
    const int y =
        std::clamp(ownerFrame.top(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

} // namespace korvix
