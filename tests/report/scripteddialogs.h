#pragma once

#include "printdialogs.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <optional>

namespace korvix::test {

// Stands in for the user at the dialogs. A confirmed print goes to a PDF
// file, as with the print dialog's "print to file".
class ScriptedDialogs final : public PrintDialogs
{
public:
    bool confirm = true;
    QString outputFile;
    std::optional<QPageSize> paperInPrintDialog;
    std::optional<QPageLayout::Orientation> orientationInSetup;

    QString pdfFile; // what the save dialog answers; empty: cancelled

    int printDialogsShown = 0;
    int setupDialogsShown = 0;
    QString printJobOffered; // the job's name as the last print dialog saw it
    QString pdfSuggested;    // the name the last save dialog offered

    bool confirmPrint(QPrinter &printer, QWidget *) override
    {
        ++printDialogsShown;
        printJobOffered = printer.docName();
        if (!confirm)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        if (paperInPrintDialog)
            printer.setPageSize(*paperInPrintDialog);
        return true;
    }

    void setUpPrinter(QPrinter &printer, QWidget *) override
    {
        ++setupDialogsShown;
        if (orientationInSetup)
            printer.setPageOrientation(*orientationInSetup);
    }

    QString pdfFileName(QWidget *, const QString &suggested) override
    {
        pdfSuggested = suggested;
        return pdfFile;
    }
};

} // namespace korvix::test
