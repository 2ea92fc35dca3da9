#include "printcommands.h"

#include "pdfreport.h"
#include "printdialogs.h"
#include "qpaintercanvas.h"
#include "reportlayout.h"
#include "reportpictures.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <stdexcept>

namespace korvix {

namespace {

// Resolution of a record saved as PDF: finer than any printer's dots is of no use.
constexpr int kPdfResolution = 600;

void writeOrThrow(const QString &fileName, const std::vector<PageDrawing> &pages,
                  const std::function<void(QPdfWriter &)> &setUpPage, const QString &author)
{
    QString error;
    if (!writePdfDocument(fileName, pages, setUpPage, author, &error))
        throw std::runtime_error(error.toStdString());
}

// The printer's own PDF output sees no failed write (a full disk leaves a cut
// file and no error), so a print to file is made in memory with the same page
// and written through a checked, replace-when-complete write.
void printToFile(const QPrinter &printer, const std::vector<PageDrawing> &pages,
                 const QString &creator, const QString &author)
{
    writeOrThrow(
        printer.outputFileName(), pages,
        [&](QPdfWriter &writer) {
            writer.setResolution(printer.resolution());
            writer.setPageLayout(printer.pageLayout());
            writer.setTitle(printer.docName());
            writer.setCreator(creator);
        },
        author);
}

// The name a record's file is offered under: a designation such as
// TQ-E-40/SZ would name a folder in a file name.
QString recordFileName(const QString &title)
{
    return QString(title).replace(QLatin1Char('/'), QLatin1Char('-'));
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

    printPages({reportPage(input, pictures)}, printer.creator(), {});
    return true;
}

bool PrintCommands::printRecord(QWidget *parent, const SizingRecord &record)
{
    QPrinter &printer = this->printer();
    // The print dialog offers the job's name as the file of a print to file;
    // the job and the document keep the title once the dialog is done.
    const QString title = sizingRecordTitle(record);
    printer.setDocName(recordFileName(title));
    if (!m_dialogs->confirmPrint(printer, parent))
        return false;
    printer.setDocName(title);
    printPages({recordPage(record)}, QString::fromLatin1(kProgramName),
               QString::fromLatin1(kProgramName));
    return true;
}

bool PrintCommands::saveRecordAsPdf(QWidget *parent, const SizingRecord &record)
{
    const QString title = sizingRecordTitle(record);
    const QString fileName =
        m_dialogs->pdfFileName(parent, recordFileName(title) + QStringLiteral(".pdf"));
    if (fileName.isEmpty())
        return false;
    const QPageLayout layout = m_printer
                                   ? m_printer->pageLayout()
                                   : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                 QMarginsF(10, 10, 10, 10));
    writeOrThrow(
        fileName, {recordPage(record)},
        [&](QPdfWriter &writer) {
            writer.setResolution(kPdfResolution);
            writer.setPageLayout(layout);
            writer.setTitle(title);
            writer.setCreator(QString::fromLatin1(kProgramName));
        },
        QString::fromLatin1(kProgramName));
    return true;
}

void PrintCommands::printPages(const std::vector<PageDrawing> &pages, const QString &creator,
                               const QString &author)
{
    QPrinter &printer = this->printer();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        printToFile(printer, pages, creator, author);
        return;
    }

    // Read after the dialog, so a printer, paper or orientation chosen there counts.
    const QSize page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer cannot start the print job.");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage())
            throw std::runtime_error("The printer cannot start a new page.");
        QPainterCanvas canvas(painter);
        pages[i](canvas, page);
    }
    if (!painter.end())
        throw std::runtime_error("The printer cannot finish the print job.");
}

void PrintCommands::printerSetup(QWidget *parent)
{
    m_dialogs->setUpPrinter(printer(), parent);
}

} // namespace korvix
