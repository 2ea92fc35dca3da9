#pragma once

#include <QString>

class QWidget;

namespace korvix {

// The program's error report: an exception that escapes an event handler
// ends that handler and is shown to the user; the event loop then takes the
// next event as if nothing had happened. Windows are handed one (see
// WindowServices), so that tests can put a recorder in place of the message box.
// Warnings are told apart: what went through despite them is done.
class ErrorReport
{
public:
    virtual ~ErrorReport() = default;
    virtual void show(QWidget *parent, const QString &message) = 0;
    virtual void showWarning(QWidget *parent, const QString &message) = 0;
};

// A message box over the window, which gets the keyboard back afterwards.
class MessageBoxErrorReport final : public ErrorReport
{
public:
    void show(QWidget *parent, const QString &message) override;
    void showWarning(QWidget *parent, const QString &message) override;
};

// Makes the window of the widget the active one again after a modal window
// opened from it has closed.
void giveKeyboardBack(QWidget *widget);

} // namespace korvix
