#pragma once

#include "reportinput.h"

#include <QString>
#include <QStringList>

namespace korvix {

struct PdfReportOptions
{
    int resolution = 600; // dots per inch
    QString paper = "A4"; // "A4" or "Letter"
    bool landscape = false;
    QStringList pictureFolders; // where the pictures are looked for; empty: the usual places
};

// Writes the one-page report to a PDF file. On failure (a picture missing or
// unreadable, the file not writable) returns false with a message naming the
// cause in *error and leaves no file behind. Needs a QGuiApplication.
bool writePdfReport(const ReportInput &input, const PdfReportOptions &options,
                    const QString &fileName, QString *error);

} // namespace korvix
