#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace korvix {

// The program's one error report: an exception that escapes an event handler
// ends that handler and is shown to the user; the event loop then takes the
// next event as if nothing had happened. Tests put a recorder in place of the
// message box.
using ErrorReporter = std::function<void(QWidget *parent, const QString &message)>;

// Installs a reporter and returns the one it replaces. An empty reporter
// restores the message box.
ErrorReporter setErrorReporter(ErrorReporter reporter);
void reportError(QWidget *parent, const QString &message);

// Makes the window of the widget the active one again after a modal window
// opened from it has closed.
void giveKeyboardBack(QWidget *widget);

// Runs one handler under the error report. Returns false when it was ended by an error.
template <typename Handler> bool runHandler(QWidget *parent, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception &error) {
        reportError(parent, QString::fromUtf8(error.what()));
        return false;
    }
}

} // namespace korvix
