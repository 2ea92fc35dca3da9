#include "errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace korvix {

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

namespace {

void showBox(QMessageBox::Icon icon, QWidget *parent, const QString &message)
{
    const QString title =
        parent ? parent->window()->windowTitle() : QApplication::applicationName();
    QMessageBox box(icon, title, message, QMessageBox::Ok, parent);
    box.exec();
    giveKeyboardBack(parent);
}

} // namespace

void MessageBoxErrorReport::show(QWidget *parent, const QString &message)
{
    showBox(QMessageBox::Critical, parent, message);
}

void MessageBoxErrorReport::showWarning(QWidget *parent, const QString &message)
{
    showBox(QMessageBox::Warning, parent, message);
}

} // namespace korvix
