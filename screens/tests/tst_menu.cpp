// The main menu: its panels, the focus at load, and the two documents.
#include "Installation.h"
#include "MenuScreen.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

using namespace forms;

// Each test shows the menu for itself, and cleanup unloads every screen, so no test inherits
// another's panel state or scroll place.
class MenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void opensOnTheMenuPanelWithFocusOnPeriodicals();
    void panelSwitching_data();
    void panelSwitching();
    void labelsBesideTheSquaresDoNothing();
    void squaresAreNamedByTheirLabels();
    void documentsAreShownAndKeepTheirPlaceWhileLoaded();

private:
    // The menu is looked up in the registry on each call, so it follows a new MenuScreen after an
    // unload and is null when none is loaded.
    screens::MenuScreen* menu() const { return qobject_cast<screens::MenuScreen*>(ScreenRegistry::instance().find(screens::kMenu)); }
    QList<bool> panels() const;
    // Clicks a button of the menu; false when the menu has no button of that name.
    bool click(const QString& button) const;
    QTextEdit* document(const QString& name) const { return menu() ? menu()->control<QTextEdit>(name) : nullptr; }
};

bool MenuTest::click(const QString& button) const
{
    auto* b = menu() ? menu()->control<QAbstractButton>(button) : nullptr;
    if (b)
        b->click();
    return b;
}

void MenuTest::initTestCase()
{
    // The two documents are found through the sample installation folder.
    data::useInstallationFolder(QStringLiteral(VELK_SAMPLE_DIR));
    ScreenRegistry::instance().define(screens::kMenu, &screens::MenuScreen::create);
    ScreenRegistry::instance().setEndHandler([] {});
}

void MenuTest::cleanup()
{
    ScreenRegistry::instance().unloadAll();
}

QList<bool> MenuTest::panels() const
{
    // isVisibleTo(m) answers as if the window were shown, so the result does not depend on whether
    // the window itself is on screen yet.
    screens::MenuScreen* m = menu();
    return {m->control("Frame1")->isVisibleTo(m), m->control("Frame2")->isVisibleTo(m),
            m->control("Frame3")->isVisibleTo(m)};
}

void MenuTest::opensOnTheMenuPanelWithFocusOnPeriodicals()
{
    Screen* m = showScreen(screens::kMenu);
    QVERIFY(QTest::qWaitForWindowExposed(m));
    QCOMPARE(panels(), (QList<bool>{true, false, false}));
    // Command2's tab index, 4, is the lowest of any button or box on the menu (Command1 has 8), so
    // focus lands on the periodicals square; QTRY waits for focus to settle after exposure.
    QTRY_COMPARE(QApplication::focusWidget(), m->control("Command2"));
    // Placement::TopLeft and load's placeTopLeft put the window at the origin.
    QCOMPARE(m->pos(), QPoint(0, 0));
}

void MenuTest::panelSwitching_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<bool>>("visible");
    // Each row is a sequence of clicks and the expected visibility of Frame1, Frame2 and Frame3
    // afterwards.
    QTest::newRow("reconstruction") << QStringList{"Command4"} << QList<bool>{false, true, false};
    QTest::newRow("description") << QStringList{"Command5"} << QList<bool>{false, false, true};
    QTest::newRow("reconstruction and back") << QStringList{"Command4", "Command6"} << QList<bool>{true, false, false};
    QTest::newRow("description and back") << QStringList{"Command5", "Command7"} << QList<bool>{true, false, false};
    QTest::newRow("both in turn") << QStringList{"Command4", "Command6", "Command5", "Command7"}
                                  << QList<bool>{true, false, false};
}

void MenuTest::panelSwitching()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<bool>, visible);
    showScreen(screens::kMenu);
    for (const QString& c : clicks)
        QVERIFY2(click(c), qPrintable(c));
    QCOMPARE(panels(), visible);
}

void MenuTest::labelsBesideTheSquaresDoNothing()
{
    showScreen(screens::kMenu);
    // The labels beside the squares have no click handler: clicking them changes no panel and
    // leaves the menu loaded.
    for (const char* l : {"Label3", "Label4", "Label5", "Label6"})
        QTest::mouseClick(menu()->control(l), Qt::LeftButton);
    QCOMPARE(panels(), (QList<bool>{true, false, false}));
    QVERIFY(ScreenRegistry::instance().isLoaded(screens::kMenu));
}

void MenuTest::squaresAreNamedByTheirLabels()
{
    showScreen(screens::kMenu);
    QCOMPARE(menu()->control("Command1")->accessibleName(), QString("Libros"));
    QCOMPARE(menu()->control("Command2")->accessibleName(), QString("Publicaciones periódicas"));
    QCOMPARE(menu()->control("Command4")->accessibleName(), QString("Reconstrucción de la biblioteca"));
    QCOMPARE(menu()->control("Command5")->accessibleName(), QString("Descripción"));
    auto* books = menu()->control<QAbstractButton>("Command1");
    QVERIFY(books);
    // The squares are graphic buttons with no text; their names come only from the labels given to
    // namedBy.
    QVERIFY(books->text().isEmpty());
}

void MenuTest::documentsAreShownAndKeepTheirPlaceWhileLoaded()
{
    showScreen(screens::kMenu);
    QTextEdit* box = document("RichTextBox1");
    QVERIFY(box && document("RichTextBox2"));
    QVERIFY(box->toPlainText().contains("Orvendel"));
    QVERIFY(document("RichTextBox2")->toPlainText().contains("Revistas"));
    QVERIFY(click("Command4"));
    QScrollBar* bar = box->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    // Half way down, so the place is neither the top nor the end.
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    QVERIFY(place > 0);
    QVERIFY(click("Command6"));
    QVERIFY(click("Command4"));
    // Command6 hides Frame2 and Command4 shows it again; the box is the same widget throughout, so
    // its scroll place survives.
    QCOMPARE(bar->value(), place);
    // A new load of the menu reads the document again, from the top.
    ScreenRegistry::instance().unloadAll();
    // Unloading and showing again makes a new MenuScreen whose boxes are built and loaded afresh,
    // so the scroll bar starts at 0.
    showScreen(screens::kMenu);
    QTextEdit* again = document("RichTextBox1");
    QVERIFY(again);
    QCOMPARE(again->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
