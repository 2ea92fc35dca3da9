#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

namespace korvix {

// Raises "leave" events: the keyboard focus moving from a control to another
// control of the same window. Inside the handler QApplication::focusWidget()
// is the control receiving the focus.
//
// Not a leave: the window losing the focus to another window, a menu or a
// message box (it gets the focus back later), and a control that only was
// receiving the focus when a handler sent it elsewhere (it never got it).
class LeaveWatcher : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    explicit LeaveWatcher(QObject *parent = nullptr) : QObject(parent) {}

    void watch(QWidget *control, Handler onLeave);
    // A group is left when the focus goes from a control inside it to one outside it.
    void watchGroup(QWidget *group, Handler onLeave);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Watch
    {
        Handler onLeave;
        QWidget *group = nullptr;
    };
    std::map<QObject *, Watch> m_watches;
    QPointer<QWidget> m_entered;
};

} // namespace korvix
