#include "wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace korvix {

namespace {

bool fail(QString *error, const QString &fileName, const QString &reason)
{
    if (error)
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, reason);
    return false;
}

// The device's reason; a write that stopped short after a part of the data
// leaves none there, but the system's is still in errno.
QString reasonOf(const QFileDevice &file, int systemError)
{
    if (file.error() == QFileDevice::NoError && systemError != 0)
        return QString::fromLocal8Bit(std::strerror(systemError));
    return file.errorString();
}

bool writeDirectly(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, fileName, file.errorString());
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return fail(error, fileName, reasonOf(file, errno));
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(error, fileName, file.errorString());
    return true;
}

} // namespace

bool writeWholeFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    const QFileInfo target(fileName);
    if (target.isDir())
        return fail(error, fileName, QStringLiteral("it is a folder"));
    // Renaming over a device would put a plain file in its place.
    if (target.exists() && !target.isFile())
        return writeDirectly(fileName, bytes, error);

    QSaveFile file(fileName);
    // Unbuffered, so that every write's failure is seen by commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, fileName, file.errorString());
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const QString reason = reasonOf(file, errno);
        file.cancelWriting();
        return fail(error, fileName, reason);
    }
    if (!file.commit())
        return fail(error, fileName, file.errorString());
    return true;
}

} // namespace korvix
