#include "pdfreport.h"

#include "qpaintercanvas.h"
#include "reportlayout.h"
#include "reportpictures.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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

    // Every picture is loaded before the file is opened, so a missing one
    // leaves no file behind, not even an empty one.
    ReportPictures pictures;
    try {
        pictures = loadReportPictures(options.pictureFolders.isEmpty() ? defaultPictureFolders()
                                                                       : options.pictureFolders);
    } catch (const PictureLoadError &e) {
        return fail(error, e.message());
    }

    // Written through a save file: it replaces the target only when complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error,
                    QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(options.resolution);
        writer.setPageSize(*paper);
        writer.setPageOrientation(options.landscape ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
        writer.setTitle(QString::fromLatin1(kReportJobTitle));
        writer.setCreator(QStringLiteral("korvix-select"));

        QPainter painter;
        if (!painter.begin(&writer))
            return fail(error,
                        QStringLiteral("Cannot start the PDF document \"%1\".").arg(fileName));
        QPainterCanvas canvas(painter);
        const QSize page = writer.pageLayout().paintRectPixels(writer.resolution()).size();
        drawReport(canvas, page, input, pictures);
        painter.end();
    }
    if (!file.commit())
        return fail(error,
                    QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
    return true;
}

} // namespace korvix
