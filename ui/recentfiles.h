#pragma once

#include <QStringList>

namespace korvix {

// The load case files used last, newest first, kept in the settings.
class RecentFiles
{
public:
    static constexpr int kMaxCount = 8;

    static QStringList list();
    // Puts the file first, once.
    static void remember(const QString &fileName);
    static void forget(const QString &fileName);
};

} // namespace korvix
