#include "Waiting.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>
#include <vector>

namespace forms {

namespace {

int waitDepth = 0;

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
class InputDropper : public QObject {
public:
    explicit InputDropper(QCoreApplication* application) : application_(application)
    {
        application_->installEventFilter(this);
    }
    ~InputDropper() override { application_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!isReaderInput(event->type()))
            return false;
        event->ignore();  // a window asked to close says it stays open
        return true;
    }

private:
    QCoreApplication* application_;
};

// One wait of a handler: the busy cursor and the dropped input for as long as it lasts.
class WaitScope {
public:
    WaitScope()
    {
        if (waitDepth++ == 0)
            dropper() = std::make_unique<InputDropper>(QCoreApplication::instance());
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitScope()
    {
        QGuiApplication::restoreOverrideCursor();
        if (--waitDepth > 0)
            return;
        dropper().reset();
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
};

bool onGuiThread()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

namespace detail {

void runWaiting(const std::function<void()>& work)
{
    if (!onGuiThread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    {
        const WaitScope scope;
        worker->start();
        loop.exec();
        worker->wait();
    }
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

}  // namespace forms
