#include "pictures.h"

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

QPixmap renderPicture(const QString &name, QSize size, qreal devicePixelRatio)
{
    const QString fileName = QStringLiteral(":/pictures/") + name;
    if (size.isEmpty())
        size = QSvgRenderer(fileName).defaultSize();
    QImage image = renderSvg(fileName, size * devicePixelRatio, Qt::transparent);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}

} // namespace korvix
