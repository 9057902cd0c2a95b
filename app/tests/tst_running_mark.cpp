// What VELK's installer sees of a running VELK (Windows): while the mark lives its mutex can be
// opened by name, in the session's namespace and in the global one, and not once the mark is gone;
// a request to close, set through either namespace, reaches VELK once on its GUI thread, and a VELK
// that starts while a request stands closes at once.
#include "RunningMark.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <windows.h>

namespace {

std::wstring named(const QString& space, const QString& name)
{
    return (space + name).toStdWString();
}

bool markSeen(const QString& space)
{
    HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, named(space, app::runningMutexName()).c_str());
    if (!mutex)
        return false;
    ::CloseHandle(mutex);
    return true;
}

// Sets the close request as the installer does: the event must already exist.
bool askToClose(const QString& space)
{
    HANDLE event = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, named(space, app::closeRequestEventName()).c_str());
    if (!event)
        return false;
    const bool set = ::SetEvent(event);
    ::CloseHandle(event);
    return set;
}

}  // namespace

class RunningMarkTest : public QObject {
    Q_OBJECT
private slots:
    void markIsSeenWhileItLives_data();
    void markIsSeenWhileItLives();
    void closeRequestReachesVelkOnce_data();
    void closeRequestReachesVelkOnce();
    void velkStartedWhileARequestStandsClosesAtOnce();
};

void RunningMarkTest::markIsSeenWhileItLives_data()
{
    QTest::addColumn<QString>("space");
    QTest::newRow("session") << "Local\\";
    QTest::newRow("global") << "Global\\";
}

void RunningMarkTest::markIsSeenWhileItLives()
{
    QFETCH(QString, space);
    QVERIFY(!markSeen(space));
    {
        const app::RunningMark mark([] {});
        QVERIFY(markSeen(space));
        {
            const app::RunningMark another([] {});  // a second VELK of the same session
            QVERIFY(markSeen(space));
        }
        QVERIFY(markSeen(space));
    }
    QVERIFY(!markSeen(space));
}

void RunningMarkTest::closeRequestReachesVelkOnce_data()
{
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("other");
    QTest::newRow("session first") << "Local\\" << "Global\\";
    QTest::newRow("global first") << "Global\\" << "Local\\";
}

void RunningMarkTest::closeRequestReachesVelkOnce()
{
    QFETCH(QString, space);
    QFETCH(QString, other);
    int requests = 0;
    QThread* thread = nullptr;
    const app::RunningMark mark([&] {
        ++requests;
        thread = QThread::currentThread();
    });
    QCoreApplication::processEvents();
    QCOMPARE(requests, 0);
    QVERIFY(askToClose(space));
    QTRY_COMPARE(requests, 1);
    QCOMPARE(thread, qApp->thread());
    QVERIFY(askToClose(other));
    QCoreApplication::processEvents();
    QCOMPARE(requests, 1);
}

void RunningMarkTest::velkStartedWhileARequestStandsClosesAtOnce()
{
    int requests = 0;
    {
        const app::RunningMark first([] {});
        QVERIFY(askToClose(QStringLiteral("Local\\")));
        const app::RunningMark second([&] { ++requests; });
        QTRY_COMPARE(requests, 1);
    }
}

QTEST_MAIN(RunningMarkTest)
#include "tst_running_mark.moc"
