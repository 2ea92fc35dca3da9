#include "pdfreport.h"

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

std::optional<QPageSize> paperSize(const QString &name)
{
    if (name.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        return QPageSize(QPageSize::A4);
    if (name.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        return QPageSize(QPageSize::Letter);
    return std::nullopt;
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

std::optional<QByteArray> pdfReportBytes(const ReportInput &input, const ReportPictures &pictures,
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
    QPainterCanvas canvas(painter);
    const QSize page = writer.pageLayout().paintRectPixels(writer.resolution()).size();
    drawReport(canvas, page, input, pictures);
    if (!painter.end())
        return std::nullopt;
    return bytes;
}

bool writePdfReport(const ReportInput &input, const PdfReportOptions &options,
                    const QString &fileName, QString *error)
{
    const std::optional<QPageSize> paper = paperSize(options.paper);
    if (!paper)
        return fail(error,
                    QStringLiteral("Unknown paper \"%1\": use A4 or Letter.").arg(options.paper));
    if (options.resolution <= 0)
        return fail(error,
                    QStringLiteral("The resolution must be a positive number of dots per inch."));

    ReportPictures pictures;
    try {
        pictures = loadReportPictures(options.pictureFolders.isEmpty() ? defaultPictureFolders()
                                                                       : options.pictureFolders);
    } catch (const PictureLoadError &e) {
        return fail(error, e.message());
    }

    // The document is made whole in memory first; the file is touched only to
    // put all of it in place.
    const std::optional<QByteArray> document =
        pdfReportBytes(input, pictures, [&](QPdfWriter &writer) {
            writer.setResolution(options.resolution);
            writer.setPageSize(*paper);
            writer.setPageOrientation(options.landscape ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
            writer.setTitle(QString::fromLatin1(kReportJobTitle));
            writer.setCreator(QStringLiteral("korvix-select"));
        });
    if (!document)
        return fail(error, QStringLiteral("Cannot start the PDF document \"%1\".").arg(fileName));
    return writeWholeFile(fileName, *document, error);
}

} // namespace korvix
