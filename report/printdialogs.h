#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace korvix {

// The modal dialogs of the print commands, behind one seam so that tests can
// confirm or cancel without a user.
class PrintDialogs
{
public:
    virtual ~PrintDialogs() = default;

    // The print dialog on the printer; true when the user confirmed it.
    virtual bool confirmPrint(QPrinter &printer, QWidget *parent) = 0;
    // The printer setup dialog (paper, orientation); its outcome is not needed,
    // whatever was chosen is kept in the printer.
    virtual void setUpPrinter(QPrinter &printer, QWidget *parent) = 0;
    // Where a document is saved as PDF; suggested is the name offered. Empty
    // when the user cancelled.
    virtual QString pdfFileName(QWidget *parent, const QString &suggested) = 0;
};

class StandardPrintDialogs final : public PrintDialogs
{
public:
    bool confirmPrint(QPrinter &printer, QWidget *parent) override;
    void setUpPrinter(QPrinter &printer, QWidget *parent) override;
    QString pdfFileName(QWidget *parent, const QString &suggested) override;
};

} // namespace korvix
