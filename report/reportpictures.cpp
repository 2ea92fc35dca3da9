#include "reportpictures.h"

#include "datapaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace korvix {

namespace {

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
