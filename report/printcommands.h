#pragma once

#include "pdfreport.h"
#include "printdialogs.h"
#include "reportinput.h"
#include "sizingrecord.h"

#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

namespace korvix {

// The print and printer setup commands of the selection window. The printer
// lives as long as this object (and so as long as the window that holds it),
// so the printer, paper and orientation chosen in either dialog last from one
// print to the next.
class PrintCommands
{
public:
    // Without dialogs the standard ones are used.
    explicit PrintCommands(std::unique_ptr<PrintDialogs> dialogs = nullptr);
    ~PrintCommands();
    PrintCommands(const PrintCommands &) = delete;
    PrintCommands &operator=(const PrintCommands &) = delete;

    // Shows the print dialog; once confirmed prints the one-page report of
    // input as the job "VESTORIM" and returns true. Returns false when the
    // dialog was cancelled. Throws PictureLoadError for a picture that cannot
    // be loaded, and std::runtime_error when the printer refuses the job;
    // nothing is printed then, and the error goes to the window's error
    // report like any other error of a command.
    bool print(QWidget *parent, const ReportInput &input);

    // Shows the print dialog; once confirmed prints the sizing record as a job
    // named by its title and returns true; false when cancelled. Errors as for print().
    bool printRecord(QWidget *parent, const SizingRecord &record);

    // Asks where to save the sizing record and writes it there as PDF, on the
    // paper and in the orientation the printer has (A4 upright before any
    // print); false when the user cancelled. Throws std::runtime_error naming
    // the cause when it cannot be written; what stood under the name stays.
    bool saveRecordAsPdf(QWidget *parent, const SizingRecord &record);

    // Shows the printer setup dialog; what is chosen there counts for the next print.
    void printerSetup(QWidget *parent);

    // Made at its first use, so that opening the window asks no print
    // system for its printers.
    QPrinter &printer();

    // Puts other dialogs in place, as a test does; null restores the standard ones.
    void setDialogs(std::unique_ptr<PrintDialogs> dialogs);

    // Folders searched for the pictures, first to last. Empty (the default):
    // the working folder at the time of the print, then the installed pictures.
    void setPictureFolders(const QStringList &folders) { m_pictureFolders = folders; }

private:
    // A print to file names creator as the document's maker, and its author
    // where one is given.
    void printPages(const std::vector<PageDrawing> &pages, const QString &creator,
                    const QString &author);

    std::unique_ptr<PrintDialogs> m_dialogs;
    std::unique_ptr<QPrinter> m_printer;
    QStringList m_pictureFolders;
};

} // namespace korvix
