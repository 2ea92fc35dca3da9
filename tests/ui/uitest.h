#pragma once

// Helpers shared by the window tests: recorders in place of the message box
// and the help viewer, answering the real message box, and typing as a user does.

#include "windowservices.h"

#include "timerprobe.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace korvix::test {

// Records the errors and the warnings a window reports instead of showing
// them, each apart. The records are shared with the window, so either may go first.
class ErrorRecorder
{
public:
    explicit ErrorRecorder(WindowServices &services)
    {
        services.setErrorReport(std::make_shared<Report>(m_messages, m_warnings));
    }

    // The errors.
    const QStringList &messages() const { return *m_messages; }
    const QStringList &warnings() const { return *m_warnings; }

private:
    using Messages = std::shared_ptr<QStringList>;
    struct Report final : ErrorReport
    {
        Report(Messages errors, Messages warnings)
            : errors(std::move(errors)), warnings(std::move(warnings))
        {}
        void show(QWidget *, const QString &message) override { errors->append(message); }
        void showWarning(QWidget *, const QString &message) override { warnings->append(message); }
        Messages errors;
        Messages warnings;
    };
    Messages m_messages = std::make_shared<QStringList>();
    Messages m_warnings = std::make_shared<QStringList>();
};

// Records the help requests of a window instead of opening the viewer.
class HelpRecorder
{
public:
    using Request = std::pair<HelpCommand, int>;

    explicit HelpRecorder(WindowServices &services)
    {
        services.setHelpRequests(std::make_shared<Help>(m_requests));
    }

    const std::vector<Request> &requests() const { return *m_requests; }

private:
    using Requests = std::shared_ptr<std::vector<Request>>;
    struct Help final : HelpRequests
    {
        explicit Help(Requests requests) : requests(std::move(requests)) {}
        void request(HelpCommand command, int data) override
        {
            requests->emplace_back(command, data);
        }
        Requests requests;
    };
    Requests m_requests = std::make_shared<std::vector<Request>>();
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

// The control of that name in a window. A missing one fails the test with its
// name and a stand-in comes back, so that the checks that follow end the test
// function, not the whole test program.
template <typename T> T *findControl(const QObject *window, const char *name)
{
    if (T *found = window->findChild<T *>(QLatin1String(name)))
        return found;
    QTest::qFail(qPrintable(QStringLiteral("no control named %1").arg(QLatin1String(name))),
                 __FILE__, __LINE__);
    static T *const standIn = new T;
    return standIn;
}

// Puts the focus into the field, selects what it holds and types over it.
inline void typeInto(QLineEdit *field, const QString &text)
{
    QVERIFY2(field, "no field to type into");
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
