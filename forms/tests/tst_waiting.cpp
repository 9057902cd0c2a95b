// Waiting for long work: the work runs off the GUI thread and its value comes back as if it had
// run in place; meanwhile timers and painting go on under a busy cursor, the reader's clicks, keys
// and close requests are dropped (and do not come back afterwards), an accessibility "Press" that
// reaches a button past every event is dropped alike, and a screen unloaded in the meantime is
// neither destroyed nor the program ended until the wait is over.
#include "EventQueue.h"
#include "Screen.h"
#include "ScreenRegistry.h"
#include "Waiting.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <memory>
#include <stdexcept>

using namespace forms;

namespace {

// A screen with one button, which counts its clicks.
class ButtonScreen : public Screen {
public:
    explicit ButtonScreen(const QString& name) : Screen(name, WindowSpec{name, 3000, 2000})
    {
        buildControls({forms::button("Command1", "Aceptar").at(120, 120).size(1200, 400).tab(0)});
        onClick(control("Command1"), [this] { ++clicks; });
    }
    QAbstractButton* acceptButton() const { return control<QAbstractButton>("Command1"); }
    int clicks = 0;
};

// Waits (with waitFor) for work that lasts until `reached` holds on the GUI thread, where a timer
// checks it; `start` runs first, on the GUI thread, once the wait has begun. The work gives up
// after a few seconds, so that a GUI thread that cannot run meanwhile fails the test rather than
// hanging it. Whether `reached` came to hold.
bool waitUntil(std::function<bool()> reached, std::function<void()> start = [] {})
{
    std::atomic<bool> done{false};
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (reached())
            done = true;
    });
    QTimer::singleShot(0, [&] {
        start();
        check.start(5);
    });
    return waitFor([&] {
        for (int i = 0; i < 5000 && !done; ++i)
            QThread::msleep(1);
        return done.load();
    });
}

}  // namespace

class WaitingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void workRunsOffTheGuiThreadAndGivesItsValue();
    void workOffTheGuiThreadRunsInPlace();
    void timersAndPaintingGoOn();
    void busyCursorWhileWaiting();
    void readerInputIsDropped_data();
    void readerInputIsDropped();
    void accessibilityPressIsDropped();
    void unloadedScreenOutlivesTheWaitAndTheProgramEndsAfter();
    void actionsAfterTheWait();
    void failureOfTheWorkIsThrownAgain();

private:
    int ends_ = 0;
};

void WaitingTest::init()
{
    ScreenRegistry::instance().unloadAll();
    ends_ = 0;
    ScreenRegistry::instance().setEndHandler([this] { ++ends_; });
}

void WaitingTest::workRunsOffTheGuiThreadAndGivesItsValue()
{
    const QThread* worker = waitFor([] { return QThread::currentThread(); });
    QVERIFY(worker != QThread::currentThread());
    // A value without a default: a moved-out pointer.
    const std::unique_ptr<int> value = waitFor([] { return std::make_unique<int>(42); });
    QVERIFY(value);
    QCOMPARE(*value, 42);
    QVERIFY(!isWaiting());
}

void WaitingTest::workOffTheGuiThreadRunsInPlace()
{
    QThread* caller = nullptr;
    QThread* ranOn = nullptr;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        caller = QThread::currentThread();
        ranOn = waitFor([] { return QThread::currentThread(); });
    }));
    thread->start();
    QVERIFY(thread->wait(5000));
    QVERIFY(caller);
    QCOMPARE(ranOn, caller);
}

void WaitingTest::timersAndPaintingGoOn()
{
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    QVERIFY(waitUntil([&] { return ticks >= 3; }));

    class Painted : public QWidget {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent*) override { ++paints; }
    } widget;
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    int before = 0;
    QVERIFY(waitUntil([&] { return widget.paints > before; },
                      [&] {
                          before = widget.paints;
                          widget.update();
                      }));
}

void WaitingTest::busyCursorWhileWaiting()
{
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(waitUntil([] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    }));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void WaitingTest::readerInputIsDropped_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("click on the button") << "click";
    QTest::newRow("click through the window system") << "window click";
    QTest::newRow("space bar on the button") << "space";
    QTest::newRow("close request") << "close";
}

void WaitingTest::readerInputIsDropped()
{
    QFETCH(QString, input);
    ButtonScreen screen(QStringLiteral("A_Frm"));
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.activateWindow();
    screen.acceptButton()->setFocus();
    QSignalSpy closeRequests(&screen, &Screen::closeRequested);
    const auto give = [&] {
        QAbstractButton* b = screen.acceptButton();
        if (input == u"click")
            QTest::mouseClick(b, Qt::LeftButton);
        else if (input == u"window click")
            QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, b->mapTo(&screen, b->rect().center()));
        else if (input == u"space")
            QTest::keyClick(b, Qt::Key_Space);
        else
            screen.windowHandle()->close();
    };

    QVERIFY(waitUntil([] { return true; }, give));
    drainEventQueue();  // anything kept for later would come now
    QCOMPARE(screen.clicks, 0);
    QCOMPARE(closeRequests.count(), 0);

    // The same input outside a wait reaches the screen.
    give();
    QTRY_COMPARE(screen.clicks + int(closeRequests.count()), 1);
}

// A screen reader's or voice control's "Press" goes through the button's accessible interface,
// which clicks the button directly (after showing it pressed a moment): no event of the reader's
// reaches the application, and yet the handler must not run in the middle of another's wait.
void WaitingTest::accessibilityPressIsDropped()
{
    ButtonScreen screen(QStringLiteral("A_Frm"));
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(screen.acceptButton());
    QVERIFY(button && button->actionInterface());
    const auto press = [&] { button->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); };

    // The wait lasts until the press has run its course (the button released again).
    bool pressed = false;
    QVERIFY(waitUntil([&] { return pressed && !screen.acceptButton()->isDown(); },
                      [&] {
                          press();
                          pressed = true;
                      }));
    drainEventQueue();  // anything kept for later would come now
    QCOMPARE(screen.clicks, 0);

    // The same press outside a wait runs the handler.
    press();
    QTRY_COMPARE(screen.clicks, 1);
}

void WaitingTest::unloadedScreenOutlivesTheWaitAndTheProgramEndsAfter()
{
    auto& registry = ScreenRegistry::instance();
    registry.define("A_Frm", [] { return std::make_unique<ButtonScreen>("A_Frm"); });
    const QPointer<Screen> screen = showScreen("A_Frm");
    QVERIFY(screen);
    // Unloaded by a timer while a handler waits: the end check and the deferred deletes that it
    // starts would run in the wait's own event loop.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    QVERIFY(waitUntil([&] { return ticks >= 5; },
                      [&] {
                          unloadScreen("A_Frm");
                          timer.start(1);
                      }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screen);
    QVERIFY(!screen->isVisible());
    QVERIFY(!registry.isLoaded("A_Frm"));
    QCOMPARE(ends_, 0);
    // Back between events: the screen goes, and with no screen left the program ends.
    QTRY_VERIFY(!screen);
    QTRY_COMPARE(ends_, 1);
}

void WaitingTest::actionsAfterTheWait()
{
    int runs = 0;
    whenNotWaiting([&] { ++runs; });
    QCOMPARE(runs, 1);  // at once outside a wait

    QVERIFY(waitUntil([] { return true; }, [&] { whenNotWaiting([&] { ++runs; }); }));
    QCOMPARE(runs, 1);  // still in the handler that waited
    // A second wait of the same handler before the program is back between events.
    QVERIFY(waitUntil([] { return true; }));
    QCOMPARE(runs, 1);
    QTRY_COMPARE(runs, 2);
}

void WaitingTest::failureOfTheWorkIsThrownAgain()
{
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, waitFor([]() -> int { throw std::runtime_error("sin memoria"); }));
    QVERIFY(!isWaiting());
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(WaitingTest)
#include "tst_waiting.moc"
