#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTest>

// Reads a PDF back with poppler's tools, as an independent reader would.
inline QString runPoppler(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        qFatal("%s (poppler-utils) is needed to read the PDF back", qPrintable(tool));
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One field of pdfinfo's report, e.g. "Pages" or "Page size".
inline QString pdfInfo(const QString &fileName, const QString &field)
{
    const QString info = runPoppler(QStringLiteral("pdfinfo"), {fileName});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

struct WordBox
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The box of the first word with that text, in points from the page's top-left.
inline WordBox wordBox(const QString &pdf, const QString &word)
{
    const QString boxes = runPoppler(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    const QRegularExpression pattern(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">%1</word>")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = pattern.match(boxes);
    if (!match.hasMatch())
        qFatal("no word \"%s\" in the PDF", qPrintable(word));
    return {match.captured(1).toDouble(), match.captured(2).toDouble(),
            match.captured(3).toDouble(), match.captured(4).toDouble()};
}
