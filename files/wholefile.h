#pragma once

#include <QByteArray>
#include <QString>

namespace korvix {

// Writes a document so that the file holds either all of its bytes or what it
// held before: through a temporary file beside it that replaces it once
// complete, every write and the replacement checked. A pipe or a character
// device that already stands under the name (/dev/stdout, a FIFO) is written
// directly, never replaced; a folder, another special file and a read-only
// file are refused. Returns why it could not write, or an empty text.
QString writeDocument(const QString &fileName, const QByteArray &bytes);

// The same, the reason as one line naming the file in *error.
bool writeWholeFile(const QString &fileName, const QByteArray &bytes, QString *error);

} // namespace korvix
