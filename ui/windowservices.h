#pragma once

#include "errorreport.h"
#include "help.h"

#include <exception>
#include <memory>
#include <utility>

namespace korvix {

// What a window reaches outside itself for: the error report and the help
// requests. Each window holds its own, with the standard ones until others are
// put in place, as the print commands hold their dialogs.
class WindowServices
{
public:
    // Null restores the message box.
    void setErrorReport(std::shared_ptr<ErrorReport> report);
    // Null restores the help viewer.
    void setHelpRequests(std::shared_ptr<HelpRequests> help);

    void reportError(QWidget *parent, const QString &message);
    void reportWarning(QWidget *parent, const QString &message);
    void requestHelp(HelpCommand command, int data = 0);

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

private:
    std::shared_ptr<ErrorReport> m_errorReport = std::make_shared<MessageBoxErrorReport>();
    std::shared_ptr<HelpRequests> m_help = std::make_shared<HelpViewerRequests>();
};

} // namespace korvix
