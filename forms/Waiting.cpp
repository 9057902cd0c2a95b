/*
 * Runs a handler's work on a worker thread while the GUI thread spins a local event loop, so
 * timers and painting continue. Nested WaitScope objects share waitDepth. The outermost scope
 * installs the one InputDropper on the application. On exit it removes the dropper and reposts the
 * actions that whenNotWaiting queued. runWaiting can show a window after a delay and let only that
 * window's input through, then call finish on it. isWaiting and unlessWaiting read the same depth.
 */
#include "Waiting.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <exception>
#include <memory>
#include <vector>

namespace forms {

namespace {

// Counts the live WaitScopes. Nested waits each add one, and only the outermost scope installs and
// removes the filter.
int waitDepth = 0;

// A function-local static, so the list exists on first use. It is filled only while waitDepth is
// above zero.
std::vector<std::function<void()>>& actionsAfterWait()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}

bool isReaderInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Installed on the application while a handler waits: every event passes through it first.
// Input meant for the window shown during the wait, if any, goes through.
class InputDropper : public QObject {
public:
    explicit InputDropper(QCoreApplication* application) : application_(application)
    {
        application_->installEventFilter(this);
    }
    ~InputDropper() override { application_->removeEventFilter(this); }

    void letThrough(QWidget* window) { open_ = window; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Non-input events such as timers and painting always pass. Input is swallowed unless it
        // targets the open window.
        if (!isReaderInput(event->type()) || isForOpenWindow(receiver))
            return false;
        event->ignore();  // a window asked to close says it stays open
        return true;
    }

private:
    bool isForOpenWindow(QObject* receiver) const
    {
        if (!open_)
            return false;
        if (auto* widget = qobject_cast<QWidget*>(receiver))
            return widget->window() == open_;
        // Events for the native window, such as a close from the title bar, arrive at its QWindow
        // rather than at a QWidget.
        return receiver == open_->windowHandle();
    }

    QCoreApplication* application_;
    // The QPointer turns null if the shown window is destroyed, so isForOpenWindow then lets
    // nothing through.
    QPointer<QWidget> open_;
};

// One wait of a handler: the busy cursor and the dropped input for as long as it lasts.
class WaitScope {
public:
    WaitScope()
    {
        // Only the first of nested scopes creates the filter, so each event is filtered once
        // however deep the nesting goes.
        if (waitDepth++ == 0)
            dropper() = std::make_unique<InputDropper>(QCoreApplication::instance());
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitScope()
    {
        QGuiApplication::restoreOverrideCursor();
        // Inner scopes return here. The outermost removes the filter and hands off the queued
        // actions.
        if (--waitDepth > 0)
            return;
        dropper().reset();
        // Swapping empties the shared list before the timers fire, so a later wait starts with no
        // leftover actions.
        std::vector<std::function<void()>> actions;
        actions.swap(actionsAfterWait());
        // Back between events, unless the same handler waits again by then.
        for (std::function<void()>& action : actions)
            QTimer::singleShot(0, QCoreApplication::instance(), [action = std::move(action)] { whenNotWaiting(action); });
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    static std::unique_ptr<InputDropper>& dropper()
    {
        static std::unique_ptr<InputDropper> filter;
        return filter;
    }

public:
    // The window shown during the wait takes the reader's input; null gives it back to nobody.
    static void letThrough(QWidget* window)
    {
        if (dropper())
            dropper()->letThrough(window);
    }
};

// Returns false without a QGuiApplication or off its thread. runWaiting then runs the work in
// place, since it cannot spin the GUI loop there.
bool onGuiThread()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

namespace detail {

void runWaiting(const std::function<void()>& work, const WindowWhileWaiting* window)
{
    if (!onGuiThread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    // Exceptions are caught on the worker and stored, then rethrown on the calling thread once the
    // wait is cleaned up.
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // The finished signal ends the local loop. The loop runs inside the scope, so input stays
    // dropped until the worker is done.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QWidget> shown;
    {
        const WaitScope scope;
        worker->start();
        if (window && window->make) {
            // The timer uses the loop as its context, so it cannot fire after the wait has ended.
            // It also does nothing if the work has already finished.
            QTimer::singleShot(window->after, &loop, [&] {
                if (worker->isFinished())
                    return;
                shown = window->make();
                WaitScope::letThrough(shown.get());
                shown->show();
            });
        }
        loop.exec();
        // Joining after the loop quits ensures the worker no longer touches failure or the work's
        // captures.
        worker->wait();
        // The window is released from the filter before finish runs. shown itself is destroyed
        // when the function returns.
        if (shown) {
            WaitScope::letThrough(nullptr);
            if (window->finish)
                window->finish(*shown);
        }
    }
    // The exception is rethrown only after the scope has closed, so the cursor and the filter are
    // restored even when the work failed.
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace detail

bool isWaiting()
{
    return waitDepth > 0;
}

void whenNotWaiting(std::function<void()> action)
{
    if (waitDepth > 0)
        actionsAfterWait().push_back(std::move(action));
    else
        action();
}

std::function<void()> unlessWaiting(std::function<void()> handler)
{
    // waitDepth is checked at call time, not when the handler is wrapped, so one wrapper serves
    // both inside and outside waits.
    return [handler = std::move(handler)] {
        if (waitDepth == 0)
            handler();
    };
}

}  // namespace forms
