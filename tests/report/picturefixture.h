#pragma once

#include "reportpictures.h"

#include <QDir>
#include <QImage>
#include <QStringList>

// Writes small bitmaps under the report's picture names into folder, each
// picture of its own width plus extraWidth, so a test can tell which file
// was loaded from where.
inline void writePictures(const QString &folder, const QStringList &names, int extraWidth = 0)
{
    for (std::size_t i = 0; i < korvix::kPicturePlacements.size(); ++i) {
        const QString name = QString::fromLatin1(korvix::kPicturePlacements[i].fileName);
        if (!names.contains(name))
            continue;
        QImage image(int(i) + 1 + extraWidth, 2, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.save(QDir(folder).filePath(name), "BMP");
    }
}

inline QStringList allPictureNames()
{
    QStringList names;
    for (const korvix::PicturePlacement &place : korvix::kPicturePlacements)
        names << QString::fromLatin1(place.fileName);
    return names;
}
