#include "printcommands.h"

#include "printdialogs.h"
#include "qpaintercanvas.h"
#include "reportlayout.h"
#include "reportpictures.h"

#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace korvix {

PrintCommands::PrintCommands(std::unique_ptr<PrintDialogs> dialogs)
    : m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<StandardPrintDialogs>()),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{}

PrintCommands::~PrintCommands() = default;

bool PrintCommands::print(QWidget *parent, const ReportInput &input)
{
    if (!m_dialogs->confirmPrint(*m_printer, parent))
        return false;

    // The pictures are all loaded before the job begins: a job once begun
    // cannot be taken back from the print spooler (QPrinter::abort() does
    // nothing for CUPS or PDF output), and a half page helps nobody.
    const ReportPictures pictures =
        loadReportPictures(m_pictureFolders.isEmpty() ? defaultPictureFolders() : m_pictureFolders);

    // Read after the dialog, so a printer, paper or orientation chosen there counts.
    const QSize page = m_printer->pageLayout().paintRectPixels(m_printer->resolution()).size();
    m_printer->setDocName(QString::fromLatin1(kReportJobTitle));
    QPainter painter;
    if (!painter.begin(m_printer.get()))
        throw std::runtime_error("The printer cannot start the print job.");
    QPainterCanvas canvas(painter);
    drawReport(canvas, page, input, pictures);
    if (!painter.end())
        throw std::runtime_error("The printer cannot finish the print job.");
    return true;
}

void PrintCommands::printerSetup(QWidget *parent)
{
    m_dialogs->setUpPrinter(*m_printer, parent);
}

} // namespace korvix
