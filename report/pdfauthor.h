#pragma once

#include <QByteArray>
#include <QString>

namespace korvix {

// The PDF with an author in its document information. The PDF writer offers
// no author of its own, so the entry is put into the information dictionary
// and the cross-reference table moved by as many bytes. A document not laid
// out as the writer makes them comes back unchanged.
// Not XMP metadata instead: readers (pdfinfo) show the dictionary's Author, which XMP leaves empty.
QByteArray withPdfAuthor(const QByteArray &pdf, const QString &author);

} // namespace korvix
