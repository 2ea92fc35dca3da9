#include "errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace korvix {

namespace {

void showMessageBox(QWidget *parent, const QString &message)
{
    const QString title =
        parent ? parent->window()->windowTitle() : QApplication::applicationName();
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    box.exec();
}

ErrorReporter &currentReporter()
{
    static ErrorReporter reporter = showMessageBox;
    return reporter;
}

} // namespace

ErrorReporter setErrorReporter(ErrorReporter reporter)
{
    if (!reporter)
        reporter = showMessageBox;
    return std::exchange(currentReporter(), std::move(reporter));
}

void reportError(QWidget *parent, const QString &message)
{
    // A copy: a reporter may install another one while it runs.
    const ErrorReporter reporter = currentReporter();
    reporter(parent, message);
}

} // namespace korvix
