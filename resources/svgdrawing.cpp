/*
 * Renders an SVG file into a premultiplied ARGB image of the requested size, filled with the
 * background first and drawn with antialiasing; an invalid SVG or an empty size yields a null
 * image.
 */
#include "svgdrawing.h"

#include <QPainter>
#include <QSvgRenderer>

namespace korvix {

QImage renderSvg(const QString &fileName, QSize size, const QColor &background)
{
    QSvgRenderer renderer(fileName);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter);
    return image;
}

} // namespace korvix
