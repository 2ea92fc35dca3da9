#include "printdialogs.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QtPrintSupport/qtprintsupportglobal.h>

#if QT_CONFIG(printdialog)
#include <QPrintDialog>
#endif

namespace korvix {

bool StandardPrintDialogs::confirmPrint(QPrinter &printer, QWidget *parent)
{
#if QT_CONFIG(printdialog)
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
#else
    Q_UNUSED(printer)
    Q_UNUSED(parent)
    return true;
#endif
}

void StandardPrintDialogs::setUpPrinter(QPrinter &printer, QWidget *parent)
{
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

} // namespace korvix
