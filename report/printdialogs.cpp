/*
 * Implements the print seam with Qt's modal dialogs, each run to completion on the stack; whatever
 * is chosen in the print or page setup dialog is stored in the printer passed in.
 */
#include "printdialogs.h"

#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace korvix {

bool StandardPrintDialogs::confirmPrint(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void StandardPrintDialogs::setUpPrinter(QPrinter &printer, QWidget *parent)
{
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

QString StandardPrintDialogs::pdfFileName(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save as PDF"), suggested,
                                        QStringLiteral("PDF documents (*.pdf)"));
}

} // namespace korvix
