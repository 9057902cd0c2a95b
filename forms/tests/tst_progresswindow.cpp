// The progress window of a long wait: it shows how far the work has got, stops it only on
// purpose ("Cancelar" pressed, or the window closed where closing cancels), never because Return
// or a close meant for the window behind it reached it, and it alone takes input during the wait.
#include "ProgressWindow.h"
#include "Waiting.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>

using namespace forms;

namespace {

// The progress window of the wait under way, once it shows.
ProgressWindow* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ProgressWindow*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

}  // namespace

class ProgressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsHowFarTheWorkHasGot();
    void cancelsOnlyOnPurpose_data();
    void cancelsOnlyOnPurpose();
};

void ProgressWindowTest::showsHowFarTheWorkHasGot()
{
    // The work gets to its second step once the window shows, and ends once the window shows that.
    std::atomic<int> done{0};
    std::atomic<bool> shown{false};
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        ProgressWindow* window = shownWindow();
        if (!window)
            return;
        done = 2;
        const auto* bar = window->findChild<QProgressBar*>();
        shown = window->findChild<QLabel*>()->text() == u"Paso 2 de 3" && bar->value() == 2 && bar->maximum() == 3;
    });
    look.start(10);
    waitWithProgress(nullptr,
                     [&] {
                         while (!shown)
                             QThread::msleep(1);
                     },
                     {QStringLiteral("VELK"), [&] { return Progress{QStringLiteral("Paso %1 de 3").arg(done.load()), done, 3}; },
                      [] {}, false, std::chrono::milliseconds(0)});
    QVERIFY(shown);
    QVERIFY(!shownWindow());  // gone with the wait
}

void ProgressWindowTest::cancelsOnlyOnPurpose_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("closingCancels");
    QTest::addColumn<bool>("cancelled");
    for (const bool closingCancels : {false, true}) {
        const char* kind = closingCancels ? "a reading" : "a save";
        QTest::addRow("Return, in %s", kind) << "Return" << closingCancels << false;
        QTest::addRow("Enter, in %s", kind) << "Enter" << closingCancels << false;
        QTest::addRow("Alt+F4 or the title bar, in %s", kind) << "close" << closingCancels << closingCancels;
        QTest::addRow("Escape, in %s", kind) << "Escape" << closingCancels << closingCancels;
        QTest::addRow("Cancelar clicked, in %s", kind) << "click" << closingCancels << true;
        QTest::addRow("space bar on Cancelar, in %s", kind) << "space" << closingCancels << true;
    }
}

void ProgressWindowTest::cancelsOnlyOnPurpose()
{
    QFETCH(QString, input);
    QFETCH(bool, closingCancels);
    std::atomic<int> cancels{0};
    std::atomic<bool> given{false};
    bool visibleAfter = false;
    QString textAfter;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        ProgressWindow* window = shownWindow();
        if (!window)
            return;
        look.stop();
        // The worst place for a stray Return: the button itself has the focus.
        window->activateWindow();
        window->cancelButton()->setFocus();
        if (input == u"Return")
            QTest::keyClick(window->cancelButton(), Qt::Key_Return);
        else if (input == u"Enter")
            QTest::keyClick(window->cancelButton(), Qt::Key_Enter);
        else if (input == u"Escape")
            QTest::keyClick(window->cancelButton(), Qt::Key_Escape);
        else if (input == u"close")
            window->windowHandle()->close();
        else if (input == u"click")
            QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(window->cancelButton(), Qt::Key_Space);
        visibleAfter = window->isVisible();
        textAfter = window->findChild<QLabel*>()->text();
        given = true;
    });
    look.start(10);
    waitWithProgress(nullptr,
                     [&] {
                         // Until the input is given (a cancel it makes comes before).
                         while (!given)
                             QThread::msleep(1);
                     },
                     {QStringLiteral("VELK"), [] { return Progress{QStringLiteral("Trabajando…"), 1, 2}; }, [&] { ++cancels; },
                      closingCancels, std::chrono::milliseconds(0)});
    QFETCH(bool, cancelled);
    QCOMPARE(cancels.load(), cancelled ? 1 : 0);
    QVERIFY(visibleAfter);  // the window stays until the work has ended
    QCOMPARE(textAfter, cancelled ? QStringLiteral("Cancelando…") : QStringLiteral("Trabajando…"));
}

QTEST_MAIN(ProgressWindowTest)
#include "tst_progresswindow.moc"
