/*
 * Turns report and sizing-record drawings into PDF files. Each page is a callable that draws on a
 * canvas. pdfPagesBytes renders the list through QPdfWriter into a buffer, and writePdfDocument
 * adds an author when one is given and hands the bytes to writeWholeFile. The public writers first
 * check the options and load the pictures when a report page is wanted, then set the writer's
 * resolution, paper, orientation, title and creator. Failures come back as false with the message
 * in *error.
 */
#include "pdfreport.h"

#include "pdfauthor.h"
#include "qpaintercanvas.h"
#include "reportlayout.h"
#include "reportpictures.h"
#include "wholefile.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace korvix {

namespace {

// Matched without regard to case, so "a4" and "letter" pass; any other name yields nothing, which
// optionsProblem turns into a message.
std::optional<QPageSize> paperSize(const QString &name)
{
    if (name.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        return QPageSize(QPageSize::A4);
    if (name.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        return QPageSize(QPageSize::Letter);
    return std::nullopt;
}

// Always returns false, so a caller can return its result directly; a null error just drops the
// message.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Nothing when the options are good, else what is wrong with them.
std::optional<QString> optionsProblem(const PdfReportOptions &options)
{
    if (!paperSize(options.paper))
        return QStringLiteral("Unknown paper \"%1\": use A4 or Letter.").arg(options.paper);
    if (options.resolution <= 0)
        return QStringLiteral("The resolution must be a positive number of dots per inch.");
    return std::nullopt;
}

bool writePages(const std::vector<PageDrawing> &pages, const QString &title,
                const PdfReportOptions &options, const QString &fileName, QString *error,
                const QString &author = {})
{
    const auto setUpPage = [&](QPdfWriter &writer) {
        writer.setResolution(options.resolution);
        // Dereferenced without a check, which holds because each caller runs optionsProblem first
        // and it rejects an unknown paper.
        writer.setPageSize(*paperSize(options.paper));
        writer.setPageOrientation(options.landscape ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
        writer.setTitle(title);
        writer.setCreator(options.creator);
    };
    return writePdfDocument(fileName, pages, setUpPage, author, error);
}

std::optional<ReportPictures> loadPictures(const PdfReportOptions &options, QString *error)
{
    try {
        // Load failures arrive as PictureLoadError and are turned here into the false-and-message
        // convention of the writers.
        return loadReportPictures(options.pictureFolders.isEmpty() ? defaultPictureFolders()
                                                                   : options.pictureFolders);
    } catch (const PictureLoadError &e) {
        fail(error, e.message());
        return std::nullopt;
    }
}

} // namespace

PageDrawing reportPage(const ReportInput &input, const ReportPictures &pictures)
{
    // Captures by reference: input and pictures must outlive every call of the returned drawing.
    return [&input, &pictures](ReportCanvas &canvas, QSize page) {
        drawReport(canvas, page, input, pictures);
    };
}

PageDrawing recordPage(const SizingRecord &record)
{
    return [&record](ReportCanvas &canvas, QSize page) { drawSizingRecord(canvas, page, record); };
}

std::optional<QByteArray> pdfPagesBytes(const std::vector<PageDrawing> &pages,
                                        const std::function<void(QPdfWriter &)> &setUpPage)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    setUpPage(writer);
    QPainter painter;
    if (!painter.begin(&writer))
        return std::nullopt;
    // The area inside the margins in device pixels at the writer's resolution; every page is drawn
    // into this same size.
    const QSize page = writer.pageLayout().paintRectPixels(writer.resolution()).size();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The writer already stands on its first page, so only the second and later drawings ask
        // for a new one.
        if (i > 0 && !writer.newPage())
            return std::nullopt;
        QPainterCanvas canvas(painter);
        pages[i](canvas, page);
    }
    // Ending the painter finishes the document into the buffer; only then are the bytes complete.
    if (!painter.end())
        return std::nullopt;
    return bytes;
}

// The document is made whole in memory first; the file is touched only to
// put all of it in place.
bool writePdfDocument(const QString &fileName, const std::vector<PageDrawing> &pages,
                      const std::function<void(QPdfWriter &)> &setUpPage, const QString &author,
                      QString *error)
{
    const std::optional<QByteArray> document = pdfPagesBytes(pages, setUpPage);
    if (!document)
        return fail(error, QStringLiteral("Cannot start the PDF document \"%1\".").arg(fileName));
    // An empty author leaves the drawn bytes untouched instead of running them through
    // withPdfAuthor.
    return writeWholeFile(fileName, author.isEmpty() ? *document : withPdfAuthor(*document, author),
                          error);
}

std::optional<QByteArray> pdfReportBytes(const ReportInput &input, const ReportPictures &pictures,
                                         const std::function<void(QPdfWriter &)> &setUpPage)
{
    return pdfPagesBytes({reportPage(input, pictures)}, setUpPage);
}

bool writePdfReport(const ReportInput &input, const PdfReportOptions &options,
                    const QString &fileName, QString *error)
{
    if (const std::optional<QString> problem = optionsProblem(options))
        return fail(error, *problem);
    // Loaded before anything is written, so a missing picture returns with the file not yet
    // touched.
    const std::optional<ReportPictures> pictures = loadPictures(options, error);
    if (!pictures)
        return false;
    return writePages({reportPage(input, *pictures)}, QString::fromLatin1(kReportJobTitle), options,
                      fileName, error);
}

bool writePdfRecord(const SizingRecord &record, const ReportInput *report,
                    const PdfReportOptions &options, const QString &fileName, QString *error)
{
    if (const std::optional<QString> problem = optionsProblem(options))
        return fail(error, *problem);
    // Declared outside the branch because the report page's drawing refers to these pictures until
    // writePages returns.
    std::optional<ReportPictures> pictures;
    std::vector<PageDrawing> pages;
    if (report) {
        pictures = loadPictures(options, error);
        if (!pictures)
            return false;
        pages.push_back(reportPage(*report, *pictures));
    }
    pages.push_back(recordPage(record));
    // Only a record's document names an author; writePdfReport passes none and gets the empty
    // default.
    return writePages(pages, sizingRecordTitle(record), options, fileName, error,
                      QString::fromLatin1(kProgramName));
}

} // namespace korvix
