#pragma once

// Helpers shared by the window tests: recorders in place of the message box
// and the help viewer, and typing as a user does.

#include "errorreport.h"
#include "help.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>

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
