#pragma once

// Helpers shared by the window tests: recorders in place of the message box
// and the help viewer, answering the real message box, and typing as a user does.

#include "errorreport.h"
#include "help.h"

#include "timerprobe.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <utility>
#include <vector>

namespace korvix::test {

class ErrorRecorder
{
public:
    ErrorRecorder()
        : m_previous(setErrorReporter(
              [this](QWidget *, const QString &message) { m_messages.append(message); }))
    {}
    ~ErrorRecorder() { setErrorReporter(m_previous); }
    ErrorRecorder(const ErrorRecorder &) = delete;
    ErrorRecorder &operator=(const ErrorRecorder &) = delete;

    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
    ErrorReporter m_previous;
};

class HelpRecorder
{
public:
    HelpRecorder()
        : m_previous(setHelpHandler(
              [this](HelpCommand command, int data) { m_requests.emplace_back(command, data); }))
    {}
    ~HelpRecorder() { setHelpHandler(m_previous); }
    HelpRecorder(const HelpRecorder &) = delete;
    HelpRecorder &operator=(const HelpRecorder &) = delete;

    const std::vector<std::pair<HelpCommand, int>> &requests() const { return m_requests; }

private:
    std::vector<std::pair<HelpCommand, int>> m_requests;
    HelpHandler m_previous;
};

// Answers the real message box of the error report as a user does, a moment
// after it shows, and counts the boxes answered.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(int delayMs)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++m_answered;
                box->accept();
            }
        });
        m_timer.start(delayMs);
    }

    int answered() const { return m_answered; }

private:
    QTimer m_timer;
    int m_answered = 0;
};

// Closes every modal window, the innermost first, so that each call that opened
// one returns.
inline void closeModalWindows()
{
    // Bounded: a window that refuses to close must not keep the test spinning.
    for (int i = 0; i < 16; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

// Runs checks inside the event loop of a modal window that is about to open.
// A failed check only returns from the checks, and the modal loop would then
// hold the test until CTest's timeout; after a failure every modal window is
// closed instead, so the call that opened it returns and the test ends with
// the failure. The caller returns at once when QTest::currentTestFailed().
template <typename Checks> void checkWhileModal(QObject *context, Checks checks)
{
    QTimer::singleShot(0, context, [checks = std::move(checks)]() mutable {
        checks();
        if (QTest::currentTestFailed())
            closeModalWindows();
    });
}

// Puts the focus into the field, selects what it holds and types over it.
inline void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

inline bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace korvix::test
