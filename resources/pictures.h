#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace korvix {

// The drawings of the windows live under ":/pictures/" (start.svg, page-mass.svg,
// family-1.svg, ...). Each has a design size at which the windows show it.

// One of those drawings at the given size (its design size when size is empty),
// on a transparent background; a null pixmap when there is no such drawing.
// A devicePixelRatio above 1 renders more pixels for a high-density screen.
QPixmap renderPicture(const QString &name, QSize size = {}, qreal devicePixelRatio = 1.0);

// Any SVG file (a resource path too) rendered at size on the given background;
// a null image when the file is missing or no SVG.
QImage renderSvg(const QString &fileName, QSize size, const QColor &background);

} // namespace korvix
