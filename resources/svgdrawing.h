#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace korvix {

// Any SVG file (a resource path too) rendered at size on the given background;
// a null image when the file is missing or no SVG.
QImage renderSvg(const QString &fileName, QSize size, const QColor &background);

} // namespace korvix
