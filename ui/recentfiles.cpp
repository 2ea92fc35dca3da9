/*
 * Stores absolute paths as a single list under one settings key. Each call reads the list again
 * and stores it whole.
 */
#include "recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace korvix {

namespace {

const QString kKey = QStringLiteral("recentLoadCases");

void store(const QStringList &files)
{
    QSettings().setValue(kKey, files);
}

} // namespace

QStringList RecentFiles::list()
{
    QStringList files = QSettings().value(kKey).toStringList();
    // Settings edited by hand may hold more.
    return files.mid(0, kMaxCount);
}

void RecentFiles::remember(const QString &fileName)
{
    // As an absolute path, a file named relatively or absolutely counts as one entry.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList files = list();
    files.removeAll(path);
    files.prepend(path);
    // A ninth file pushes out the oldest.
    store(files.mid(0, kMaxCount));
}

void RecentFiles::forget(const QString &fileName)
{
    QStringList files = list();
    files.removeAll(QFileInfo(fileName).absoluteFilePath());
    store(files);
}

} // namespace korvix
