#include "pictures.h"

#include <QResource>
#include <QSvgRenderer>

#include <cstdint>
#include <cstring>

namespace korvix {

namespace {

// The pixels the build drew from a picture at one size (premultiplied ARGB32,
// row after row, stored uncompressed); a null image where it drew none. The
// start window's picture is one: drawing it took about a sixth of the time to
// the shown start window (bench_ui BM_ProgramStart), and the window icon.
QImage drawnAtBuildTime(const QString &name, QSize size)
{
    const QResource pixels(
        QStringLiteral(":/drawn/%1.%2x%3.argb32").arg(name).arg(size.width()).arg(size.height()));
    const qint64 bytesPerLine = qint64(size.width()) * 4;
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != bytesPerLine * size.height())
        return {};
    const auto *bits = reinterpret_cast<const uchar *>(pixels.data());
    // Taken where they lie, which spares the copy's page faults (bench_ui
    // BM_ProgramStart); copied where they are not aligned as a pixel must be.
    if (reinterpret_cast<std::uintptr_t>(bits) % alignof(quint32) == 0)
        return QImage(bits, size.width(), size.height(), bytesPerLine,
                      QImage::Format_ARGB32_Premultiplied);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.bytesPerLine() != bytesPerLine)
        return {};
    std::memcpy(image.bits(), bits, std::size_t(pixels.size()));
    return image;
}

} // namespace

QPixmap renderPicture(const QString &name, QSize size, qreal devicePixelRatio)
{
    const QString fileName = QStringLiteral(":/pictures/") + name;
    if (size.isEmpty())
        size = QSvgRenderer(fileName).defaultSize();
    const QSize pixelSize = size * devicePixelRatio;
    QImage image = drawnAtBuildTime(name, pixelSize);
    if (image.isNull())
        image = renderSvg(fileName, pixelSize, Qt::transparent);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}

} // namespace korvix
