#include "reportpictures.h"

#include "datapaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>

namespace korvix {

namespace {

// Whether the file holds every row of pixels its header announces. Qt's
// bitmap reader stops quietly at the end of a file that is cut short and
// leaves the rows it did not get black, so such a file would be printed as a
// dark patch instead of being refused as the damaged bitmap it is. Run-length
// coded bitmaps have no fixed size and are left to the reader.
bool pixelRowsComplete(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the reader reports a file it cannot open
    const QByteArray head = file.read(34);
    if (head.size() < 26)
        return true; // too short for any bitmap header: the reader refuses it
    const auto u16 = [&head](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    const auto u32 = [&head](int at) { return qFromLittleEndian<quint32>(head.constData() + at); };
    const qint64 pixelOffset = u32(10);
    const quint32 headerSize = u32(14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = 0;
    if (headerSize == 12) { // OS/2 core header
        width = u16(18);
        height = u16(20);
        bitsPerPixel = u16(24);
    } else if (headerSize >= 40 && head.size() >= 34) {
        width = std::abs(qint64(qFromLittleEndian<qint32>(head.constData() + 18)));
        height = std::abs(qint64(qFromLittleEndian<qint32>(head.constData() + 22)));
        bitsPerPixel = u16(28);
        compression = u32(30);
    } else {
        return true;
    }
    constexpr quint32 kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
        return true;
    if (height == 0)
        return true;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4; // rows padded to 4 bytes
    const qint64 pixelBytes = file.size() - pixelOffset;
    // rowBytes * height <= pixelBytes, without the product overflowing
    return pixelBytes >= 0 && rowBytes <= pixelBytes / height;
}

QImage loadPicture(const QString &fileName, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder), fileName);
        if (!file.exists())
            continue;
        // The files are bitmaps by name; a picture of another format under
        // that name is refused rather than guessed from its content.
        QImageReader reader(file.filePath(), "bmp");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (image.isNull()) {
            throw PictureLoadError(
                QStringLiteral("The picture file \"%1\" cannot be read: %2.")
                    .arg(QDir::toNativeSeparators(file.filePath()), reader.errorString()));
        }
        if (!pixelRowsComplete(file.filePath())) {
            throw PictureLoadError(
                QStringLiteral("The picture file \"%1\" cannot be read: the file ends before "
                               "the last row of the picture.")
                    .arg(QDir::toNativeSeparators(file.filePath())));
        }
        return image;
    }
    QStringList searched;
    for (const QString &folder : folders)
        searched << QDir::toNativeSeparators(QDir(folder).absolutePath());
    throw PictureLoadError(QStringLiteral("Cannot open the picture file \"%1\": it is in none of "
                                          "these folders: %2.")
                               .arg(fileName, searched.join(QStringLiteral(", "))));
}

} // namespace

QStringList defaultPictureFolders()
{
    return {QDir::currentPath(), dataDirectory() + QStringLiteral("/pictures")};
}

ReportPictures loadReportPictures(const QStringList &folders)
{
    ReportPictures pictures;
    for (std::size_t i = 0; i < kPicturePlacements.size(); ++i)
        pictures[i] = loadPicture(QString::fromLatin1(kPicturePlacements[i].fileName), folders);
    return pictures;
}

} // namespace korvix
