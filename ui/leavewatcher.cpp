/*
 * Turns focus events of registered controls into leave handlers: FocusIn records the control that
 * really got the focus, and a later FocusOut from that same control calls its handler unless the
 * focus went to another window or a popup, or, for a group, stayed inside the group. Watching a
 * control again replaces its handler.
 */
#include "leavewatcher.h"

#include <QApplication>
#include <QFocusEvent>

namespace korvix {

void LeaveWatcher::watch(QWidget *control, Handler onLeave)
{
    m_watches[control] = Watch{std::move(onLeave), nullptr};
    control->installEventFilter(this);
}

void LeaveWatcher::watchGroup(QWidget *group, Handler onLeave)
{
    // Only the children present now are watched, and those that never take focus are skipped.
    const auto controls = group->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        m_watches[control] = Watch{onLeave, group};
        control->installEventFilter(this);
    }
}

bool LeaveWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        m_entered = static_cast<QWidget *>(watched);
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // A FocusOut from a control other than the one last seen gaining the focus is not a leave.
        if (m_entered != watched)
            return false;
        m_entered = nullptr;
        const auto found = m_watches.find(watched);
        if (found == m_watches.end())
            return false;
        const Watch &w = found->second;
        if (w.group) {
            QWidget *receiver = QApplication::focusWidget();
            if (receiver && w.group->isAncestorOf(receiver))
                return false;
        }
        // A copy: the handler may change what is watched.
        const Handler handler = w.onLeave;
        handler();
    }
    return false;
}

} // namespace korvix
