#pragma once

#include "programnames.h"
#include "reportcanvas.h"
#include "reportinput.h"
#include "reportpictures.h"
#include "sizingrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPdfWriter;

namespace korvix {

struct PdfReportOptions
{
    int resolution = 600; // dots per inch
    QString paper = "A4"; // "A4" or "Letter"
    bool landscape = false;
    QStringList pictureFolders; // where the pictures are looked for; empty: the usual places
    QString creator = QString::fromLatin1(kSelectProgramName); // named as the document's maker
};

// One page of a document, drawn on the canvas into a page of the given size
// in device pixels.
using PageDrawing = std::function<void(ReportCanvas &, QSize page)>;

PageDrawing reportPage(const ReportInput &input, const ReportPictures &pictures);
PageDrawing recordPage(const SizingRecord &record);

// The pages as a PDF document held in memory, one after another; setUpPage
// gives the writer its page, resolution and document information before
// drawing. Nothing when the writer cannot start. Needs a QGuiApplication.
std::optional<QByteArray> pdfPagesBytes(const std::vector<PageDrawing> &pages,
                                        const std::function<void(QPdfWriter &)> &setUpPage);

// Makes the pages as a PDF document in memory, as pdfPagesBytes does, adds
// the author to its information unless empty, and writes it whole to the
// file, or leaves the file as it was. False with the reason in *error.
bool writePdfDocument(const QString &fileName, const std::vector<PageDrawing> &pages,
                      const std::function<void(QPdfWriter &)> &setUpPage, const QString &author,
                      QString *error);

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

// Writes a sizing record to a PDF file titled after it, after the one-page
// report when report is given; failures as for writePdfReport.
bool writePdfRecord(const SizingRecord &record, const ReportInput *report,
                    const PdfReportOptions &options, const QString &fileName, QString *error);

} // namespace korvix
