/*
 * Sets Qt's platform and runtime-folder variables only where the environment leaves them empty,
 * and remembers which ones it set so that the destructor takes back exactly those.
 */
#include "headless.h"

#include <QFile>

namespace korvix::cli {

HeadlessEnvironment::HeadlessEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_setPlatform = true;
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        m_runtimeFolder.emplace(); // made with mode 0700, as the folder must be
        if (m_runtimeFolder->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeFolder->path()));
        else
            m_runtimeFolder.reset();
    }
}

HeadlessEnvironment::~HeadlessEnvironment()
{
    // This runs before the members are destroyed, so the variable is gone before the temporary
    // folder is removed.
    if (m_runtimeFolder)
        qunsetenv("XDG_RUNTIME_DIR");
    if (m_setPlatform)
        qunsetenv("QT_QPA_PLATFORM");
}

} // namespace korvix::cli
