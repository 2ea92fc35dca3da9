#include "windowservices.h"

namespace korvix {

void WindowServices::setErrorReport(std::shared_ptr<ErrorReport> report)
{
    m_errorReport = report ? std::move(report) : std::make_shared<MessageBoxErrorReport>();
}

void WindowServices::setHelpRequests(std::shared_ptr<HelpRequests> help)
{
    m_help = help ? std::move(help) : std::make_shared<HelpViewerRequests>();
}

void WindowServices::reportError(QWidget *parent, const QString &message)
{
    // Held while it runs: the message box runs the event loop, in which
    // another report may be put in place.
    const std::shared_ptr<ErrorReport> report = m_errorReport;
    report->show(parent, message);
}

void WindowServices::reportWarning(QWidget *parent, const QString &message)
{
    const std::shared_ptr<ErrorReport> report = m_errorReport;
    report->showWarning(parent, message);
}

void WindowServices::requestHelp(HelpCommand command, int data)
{
    const std::shared_ptr<HelpRequests> help = m_help;
    help->request(command, data);
}

} // namespace korvix
