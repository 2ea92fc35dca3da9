#pragma once

#include "svgdrawing.h"

#include <QPixmap>
#include <QSize>
#include <QString>

namespace korvix {

// The drawings of the windows live under ":/pictures/" (start.svg, page-mass.svg,
// family-1.svg, ...). Each has a design size at which the windows show it.

// One of those drawings at the given size (its design size when size is empty),
// on a transparent background; a null pixmap when there is no such drawing.
// A devicePixelRatio above 1 renders more pixels for a high-density screen.
// Where the build has drawn the picture at that size already, those pixels
// are taken as they are.
QPixmap renderPicture(const QString &name, QSize size = {}, qreal devicePixelRatio = 1.0);

} // namespace korvix
