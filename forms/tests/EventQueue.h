#pragma once
// "Nothing happens", checked: every event already waiting is delivered, and every event those
// post in turn, until none is left. Whatever a wait kept back for later has come by then.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

inline void drainEventQueue()
{
    // Bounded, should something post an event for ever.
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            return;
    }
}
