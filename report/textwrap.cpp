#include "textwrap.h"

namespace korvix {

namespace {

// The longest start of word that fits, at least one character, so that a
// line too narrow for any character still moves on.
qsizetype fittingPrefix(const QString &word, int width,
                        const std::function<int(const QString &)> &measure)
{
    qsizetype low = 1;
    qsizetype high = word.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (measure(word.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void wrapParagraph(const QString &paragraph, int width,
                   const std::function<int(const QString &)> &measure, QStringList &lines)
{
    const qsizetype before = lines.size();
    QString line;
    for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (measure(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        while (measure(word) > width) {
            const qsizetype cut = fittingPrefix(word, width, measure);
            lines.append(word.left(cut));
            word.remove(0, cut);
        }
        line = word;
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
