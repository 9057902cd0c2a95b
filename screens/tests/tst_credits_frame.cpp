// The credits window as a reader sees it on a desktop: under a real window manager, which frames
// the window after it is shown, the whole window, title bar and borders included, sits in the
// middle of the display. Run on Xvfb with openbox (tools/testing/run-under-window-manager.sh);
// the geometry is the window manager's, read with xwininfo.
#include "CreditsScreen.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <optional>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool windowManagerRunning()
{
    return run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains(u'#');
}
// The outer window that the window manager made around a client window, as xwininfo tells it.
std::optional<QRect> frameOf(WId client)
{
    const QString tree = run(QStringLiteral("xwininfo"), {"-tree", "-id", QString::number(client)});
    const QRegularExpressionMatch parent = QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-f]+)")).match(tree);
    if (!parent.hasMatch())
        return std::nullopt;
    const QString info = run(QStringLiteral("xwininfo"), {"-id", parent.captured(1)});
    const auto number = [&](const char* label) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(label)).match(info);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = number("Absolute upper-left X"), y = number("Absolute upper-left Y");
    const auto w = number("Width"), h = number("Height");
    if (!x || !y || !w || !h)
        return std::nullopt;
    return QRect(*x, *y, *w, *h);
}

}  // namespace

class CreditsFrameTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY2(windowManagerRunning(), "no window manager: run under tools/testing/run-under-window-manager.sh");
        forms::ScreenRegistry::instance().define(screens::kCredits, &screens::CreditsScreen::create);
        forms::ScreenRegistry::instance().setEndHandler([] {});
    }

    void wholeWindowIsCentredOnceFramed()
    {
        forms::Screen* credits = forms::showScreen(screens::kCredits);
        QVERIFY(credits);
        QVERIFY(QTest::qWaitForWindowExposed(credits));
        const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
        std::optional<QRect> frame;
        // The window manager frames the window a moment after it is shown: wait for a frame with
        // a title bar, then for the window to settle in the middle.
        QTRY_VERIFY_WITH_TIMEOUT((frame = frameOf(credits->winId())) && frame->height() > credits->height() + 10, 10'000);
        const auto offCentre = [&] {
            frame = frameOf(credits->winId());
            return frame ? (frame->center() - middle).manhattanLength() : 9999;
        };
        QTRY_VERIFY_WITH_TIMEOUT(offCentre() <= 1, 5'000);
        QTest::qWait(300);  // and it stays there
        QVERIFY2(offCentre() <= 1, qPrintable(QStringLiteral("frame %1,%2 %3x%4, display middle %5,%6")
                                                  .arg(frame->x()).arg(frame->y()).arg(frame->width())
                                                  .arg(frame->height()).arg(middle.x()).arg(middle.y())));
        forms::ScreenRegistry::instance().unloadAll();
    }
};

QTEST_MAIN(CreditsFrameTest)
#include "tst_credits_frame.moc"
