/*
 * Adds an Author entry to a finished PDF in memory by editing its bytes: the trailer leads to the
 * information dictionary and the cross-reference table, the entry goes in right after the
 * dictionary's opening, and the table offsets past it and startxref grow by its length. Any other
 * layout returns the input unchanged.
 */
#include "pdfauthor.h"

#include <QRegularExpression>

namespace korvix {

namespace {

// A literal string of the document information, in UTF-16 with its mark as
// the writer gives its own strings.
QByteArray pdfString(const QString &text)
{
    QByteArray bytes("(\xfe\xff", 3);
    for (const QChar c : text) {
        // Each UTF-16 unit goes high byte first, and a byte equal to a delimiter is escaped, so
        // U+0028 gives 0x00, a backslash, then 0x28.
        for (const char byte : {char(c.unicode() >> 8), char(c.unicode() & 0xff)}) {
            if (byte == '(' || byte == ')' || byte == '\\')
                bytes += '\\';
            bytes += byte;
        }
    }
    return bytes + ')';
}

} // namespace

QByteArray withPdfAuthor(const QByteArray &pdf, const QString &author)
{
    static const QRegularExpression trailer(QStringLiteral(
        "trailer\\s*<<[^>]*/Info (\\d+) 0 R[^>]*>>\\s*startxref\\s*(\\d+)\\s*%%EOF\\s*$"));
    // Latin-1 gives one character per byte, so every match position is also a byte offset into
    // pdf.
    const QString text = QString::fromLatin1(pdf);
    const QRegularExpressionMatch end = trailer.match(text);
    if (!end.hasMatch())
        return pdf;
    const qsizetype xref = end.captured(2).toLongLong();
    static const QRegularExpression table(QStringLiteral("\\Gxref\\s*0 (\\d+)\\s*\\n"));
    const QRegularExpressionMatch head = table.match(text, xref);
    if (!head.hasMatch())
        return pdf;
    const int count = head.captured(1).toInt();
    const qsizetype entries = head.capturedEnd();
    const int info = end.captured(1).toInt();
    if (info <= 0 || info >= count || entries + qsizetype(count) * 20 > pdf.size())
        return pdf;

    // The entry goes first in the dictionary, right after its opening.
    const qsizetype infoAt = pdf.mid(entries + info * 20, 10).toLongLong();
    const QByteArray opening = QByteArray::number(info) + " 0 obj\n<<";
    if (!pdf.mid(infoAt).startsWith(opening))
        return pdf;
    const qsizetype insertAt = infoAt + opening.size();
    const QByteArray entry = "\n/Author " + pdfString(author);

    QByteArray result = pdf;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = entries + qsizetype(i) * 20;
        const qsizetype offset = pdf.mid(at, 10).toLongLong();
        // Byte 17 is the entry's in-use flag, and only objects past the insertion point move: with
        // a 20-byte entry, an object at 1500 is rewritten as 0000001520.
        if (pdf.at(at + 17) == 'n' && offset > insertAt)
            result.replace(at, 10,
                           QByteArray::number(offset + entry.size()).rightJustified(10, '0'));
    }
    // Every edit uses positions in the original bytes, so the insert, which shifts everything
    // after it, comes last.
    result.replace(end.capturedStart(2), end.capturedLength(2),
                   QByteArray::number(xref + entry.size()));
    result.insert(insertAt, entry);
    return result;
}

} // namespace korvix
