#pragma once

#include <QByteArray>
#include <QString>

namespace korvix {

// Writes bytes to a file so that it holds either all of them or what it held
// before: through a temporary file beside it that replaces it once complete.
// A device or pipe that already stands under the name (/dev/stdout) cannot
// be replaced and is written directly. Every step is checked, flush and
// close included; on failure returns false with a one-line reason naming the
// file in *error.
bool writeWholeFile(const QString &fileName, const QByteArray &bytes, QString *error);

} // namespace korvix
