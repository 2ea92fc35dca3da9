/*
 * Finds the program's data folder, beside the program where it exists, else the configured install
 * folder, and resolves files inside it.
 */
#include "datapaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace korvix {

QString dataDirectory()
{
    // Without an application object the program's folder is unknown, so only the installed folder
    // is used.
    if (QCoreApplication::instance()) {
        const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                               QStringLiteral("/" KORVIX_DATA_FROM_PROGRAM));
        if (QFileInfo(beside).isDir())
            return beside;
    }
    return QStringLiteral(KORVIX_INSTALLED_DATA_DIR);
}

QString findDataFile(const QString &relativePath)
{
    const QString path = QDir(dataDirectory()).filePath(relativePath);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace korvix
