#pragma once

// What the event loop knows of an object's timers, so that a test can tell
// "no tick can come" or "the period restarted" without sleeping on a guess.

#include <QAbstractEventDispatcher>
#include <QObject>

namespace korvix::test {

// True while the object owns a running timer: without one it cannot tick,
// however long a test would wait.
inline bool hasTimers(QObject *object)
{
    return !QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty();
}

// Milliseconds until the tick of the object's one timer; -1 when it owns none
// or several.
inline int nextTickIn(QObject *object)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const auto timers = dispatcher->registeredTimers(object);
    return timers.size() == 1 ? dispatcher->remainingTime(timers.first().timerId) : -1;
}

} // namespace korvix::test
