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
    giveKeyboardBack(parent);
}

ErrorReporter &currentReporter()
{
    static ErrorReporter reporter = showMessageBox;
    return reporter;
}

} // namespace

void giveKeyboardBack(QWidget *widget)
{
    // Qt activates nothing when a modal window closes; a window manager would
    // activate the window below, but without one the keys would reach the
    // window's focus widget while the window stays inactive, and the next Tab
    // would move the focus without a leave event.
    QWidget *window = widget ? widget->window() : nullptr;
    if (window && window->isVisible())
        window->activateWindow();
}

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
