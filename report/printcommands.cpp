#include "printcommands.h"

#include "pdfreport.h"
#include "printdialogs.h"
#include "qpaintercanvas.h"
#include "reportlayout.h"
#include "reportpictures.h"
#include "wholefile.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <stdexcept>

namespace korvix {

namespace {

// The printer's own PDF output sees no failed write (a full disk leaves a cut
// file and no error), so a print to file is made in memory with the same page
// and written through a checked, replace-when-complete write.
void printToFile(const QPrinter &printer, const ReportInput &input, const ReportPictures &pictures)
{
    const std::optional<QByteArray> document =
        pdfReportBytes(input, pictures, [&](QPdfWriter &writer) {
            writer.setResolution(printer.resolution());
            writer.setPageLayout(printer.pageLayout());
            writer.setTitle(printer.docName());
            writer.setCreator(printer.creator());
        });
    if (!document)
        throw std::runtime_error(QStringLiteral("Cannot start the PDF document \"%1\".")
                                     .arg(printer.outputFileName())
                                     .toStdString());
    QString error;
    if (!writeWholeFile(printer.outputFileName(), *document, &error))
        throw std::runtime_error(error.toStdString());
}

} // namespace

PrintCommands::PrintCommands(std::unique_ptr<PrintDialogs> dialogs)
{
    setDialogs(std::move(dialogs));
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::setDialogs(std::unique_ptr<PrintDialogs> dialogs)
{
    m_dialogs = dialogs ? std::move(dialogs) : std::make_unique<StandardPrintDialogs>();
}

QPrinter &PrintCommands::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool PrintCommands::print(QWidget *parent, const ReportInput &input)
{
    QPrinter &printer = this->printer();
    // Named before the dialog, which offers the job's name for a print to file.
    printer.setDocName(QString::fromLatin1(kReportJobTitle));
    if (!m_dialogs->confirmPrint(printer, parent))
        return false;

    // The pictures are all loaded before the job begins: a job once begun
    // cannot be taken back from the print spooler (QPrinter::abort() does
    // nothing for CUPS or PDF output), and a half page helps nobody.
    const ReportPictures pictures =
        loadReportPictures(m_pictureFolders.isEmpty() ? defaultPictureFolders() : m_pictureFolders);

    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        printToFile(printer, input, pictures);
        return true;
    }

    // Read after the dialog, so a printer, paper or orientation chosen there counts.
    const QSize page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer cannot start the print job.");
    QPainterCanvas canvas(painter);
    drawReport(canvas, page, input, pictures);
    if (!painter.end())
        throw std::runtime_error("The printer cannot finish the print job.");
    return true;
}

void PrintCommands::printerSetup(QWidget *parent)
{
    m_dialogs->setUpPrinter(printer(), parent);
}

} // namespace korvix
