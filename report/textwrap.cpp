#include "textwrap.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace korvix {

namespace {

// Where the text may be cut: after each of its boundaries of the type, the
// text's end included.
std::vector<qsizetype> boundariesOf(QTextBoundaryFinder::BoundaryType type, const QString &text)
{
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.push_back(at);
    if (ends.empty() || ends.back() != text.size())
        ends.push_back(text.size());
    return ends;
}

// The longest start of the word that fits, at least one character, so that a
// line too narrow for any character still moves on. A character is what a
// reader sees as one: a letter with its accents, a pair of surrogates.
qsizetype fittingPrefix(const QString &word, int width,
                        const std::function<int(const QString &)> &measure)
{
    const std::vector<qsizetype> ends = boundariesOf(QTextBoundaryFinder::Grapheme, word);
    std::size_t low = 0;
    std::size_t high = ends.size() - 1;
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (measure(word.left(ends[middle])) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return ends[low];
}

// The pieces of a paragraph between the places Unicode line breaking allows
// a break (but for one), without their blanks; a piece that followed blanks is
// joined to the one before it by one blank.
struct Piece
{
    QString text;
    bool afterBlank = false;
};

std::vector<Piece> piecesOf(const QString &paragraph)
{
    std::vector<Piece> pieces;
    bool blank = false;
    qsizetype from = 0;
    for (const qsizetype to : boundariesOf(QTextBoundaryFinder::Line, paragraph)) {
        // Not after a slash, which Unicode allows: it split "m/s" in the breakdown's speeds.
        if (to < paragraph.size() && paragraph[to - 1] == QLatin1Char('/'))
            continue;
        QString piece = paragraph.mid(from, to - from);
        from = to;
        qsizetype start = 0;
        while (start < piece.size() && piece[start] == QLatin1Char(' '))
            ++start;
        blank = blank || start > 0;
        qsizetype end = piece.size();
        while (end > start && piece[end - 1] == QLatin1Char(' '))
            --end;
        if (end == start)
            continue;
        pieces.push_back({piece.mid(start, end - start), blank});
        blank = end < piece.size();
    }
    return pieces;
}

void wrapParagraph(const QString &paragraph, int width,
                   const std::function<int(const QString &)> &measure, QStringList &lines)
{
    const qsizetype before = lines.size();
    QString line;
    for (Piece &piece : piecesOf(paragraph)) {
        const QString joined = line.isEmpty()     ? piece.text
                               : piece.afterBlank ? line + QLatin1Char(' ') + piece.text
                                                  : line + piece.text;
        if (measure(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        while (measure(piece.text) > width) {
            const qsizetype cut = fittingPrefix(piece.text, width, measure);
            lines.append(piece.text.left(cut));
            piece.text.remove(0, cut);
        }
        line = piece.text;
    }
    if (!line.isEmpty() || lines.size() == before)
        lines.append(line);
}

} // namespace

QStringList wrapText(const QString &text, int width,
                     const std::function<int(const QString &)> &measure)
{
    QStringList lines;
    QString flat = text;
    flat.replace(QLatin1Char('\t'), QLatin1Char(' '));
    flat.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    flat.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &paragraph : flat.split(QLatin1Char('\n')))
        wrapParagraph(paragraph, width, measure, lines);
    return lines;
}

} // namespace korvix
