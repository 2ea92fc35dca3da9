#pragma once

#include "reportinput.h"
#include "reportpictures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPdfWriter;

namespace korvix {

struct PdfReportOptions
{
    int resolution = 600; // dots per inch
    QString paper = "A4"; // "A4" or "Letter"
    bool landscape = false;
    QStringList pictureFolders; // where the pictures are looked for; empty: the usual places
};

// The one-page report as a PDF document held in memory; setUpPage gives the
// writer its page, resolution and document information before drawing.
// Nothing when the writer cannot start. Needs a QGuiApplication.
std::optional<QByteArray> pdfReportBytes(const ReportInput &input, const ReportPictures &pictures,
                                         const std::function<void(QPdfWriter &)> &setUpPage);

// Writes the one-page report to a PDF file. On failure (a picture missing or
// unreadable, the file not writable, the disk full) returns false with a
// message naming the cause in *error and leaves no file behind, and the file
// that stood under the name before as it was. Needs a QGuiApplication.
bool writePdfReport(const ReportInput &input, const PdfReportOptions &options,
                    const QString &fileName, QString *error);

} // namespace korvix
