// The six windows and every move between them, driven through their buttons.
#include "AppScreens.h"
#include "CatalogScreen.h"
#include "Installation.h"
#include "MessageBox.h"
#include "Screen.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace forms;

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void windows_data();
    void windows();
    void coverLeadsToMenuAndFocusesItsFirstButton();
    void creditsOpenOnceAndOutliveTheCover();
    void closingTheCoverKeepsTheCreditsRunning();
    void menuChoicesOpenTheCatalogueScreens_data();
    void menuChoicesOpenTheCatalogueScreens();
    void locationWindowOpensOnceAndCloses();
    void catalogueScreenAlwaysOpensFresh();
    void closingACatalogueScreenEndsTheProgram();
    void menuStaysWhenTheCatalogueCannotOpen();

private:
    void click(const QString& screen, const QString& control);
    bool loaded(const QString& screen) const { return ScreenRegistry::instance().isLoaded(screen); }
    int ends_ = 0;
    QList<Message> messages_;
};

void NavigationTest::initTestCase()
{
    app::prepareApplication(*qApp);
    app::defineScreens();
    setMessageSink([this](const Message& m) { messages_.append(m); });
}

void NavigationTest::init()
{
    ScreenRegistry::instance().unloadAll();
    QCoreApplication::processEvents();
    ends_ = 0;
    messages_.clear();
    ScreenRegistry::instance().setEndHandler([this] { ++ends_; });
}

void NavigationTest::click(const QString& screen, const QString& control)
{
    Screen* s = ScreenRegistry::instance().find(screen);
    QVERIFY2(s, qPrintable(screen + " is not loaded"));
    auto* button = qobject_cast<QAbstractButton*>(s->control(control));
    QVERIFY2(button, qPrintable(control + " is not a button"));
    button->click();
}

void NavigationTest::windows_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("close");
    QTest::addColumn<QColor>("back");
    QTest::newRow("cover") << "Portada_Frm" << "Biblioteca personal de Orvendel" << QSize(781, 608) << true << false << true << QColor(0xC0, 0xC0, 0xFF);
    QTest::newRow("menu") << "Menu_Frm" << "VELK - Menú" << QSize(794, 608) << true << true << true << QColor(0x80, 0x80, 0xFF);
    QTest::newRow("books") << "Libros_Frm" << "VELK - Libros" << QSize(794, 608) << true << false << true << QColor(0x80, 0x80, 0xFF);
    QTest::newRow("periodicals") << "Revistas_Frm" << "VELK - Revistas" << QSize(794, 608) << true << false << true << QColor(0x80, 0x80, 0xFF);
    QTest::newRow("locations") << "Ubica_Frm" << "VELK - Ubicación actual" << QSize(505, 232) << true << false << true << QColor(0x80, 0x80, 0xFF);
    QTest::newRow("credits") << "Creditos_Frm" << "VELK - Créditos" << QSize(312, 206) << false << false << false << QColor(0xC0, 0xC0, 0xFF);
}

void NavigationTest::windows()
{
    QFETCH(QString, screen);
    Screen* s = Load(screen);
    QVERIFY(s);
    QFETCH(QString, caption);
    QCOMPARE(s->windowTitle(), caption);
    QFETCH(QSize, client);
    QCOMPARE(s->size(), client);
    QFETCH(bool, fixed);
    QCOMPARE(s->minimumSize() == s->maximumSize(), fixed);
    QFETCH(bool, minimize);
    QCOMPARE(bool(s->windowFlags() & Qt::WindowMinimizeButtonHint), minimize);
    QFETCH(bool, close);
    QCOMPARE(bool(s->windowFlags() & Qt::WindowCloseButtonHint), close);
    QVERIFY(!(s->windowFlags() & Qt::WindowMaximizeButtonHint));
    QFETCH(QColor, back);
    QCOMPARE(s->palette().color(QPalette::Window), back);
    if (screen != "Ubica_Frm" && screen != "Creditos_Frm")
        QCOMPARE(s->pos(), QPoint(0, 0));
}

void NavigationTest::coverLeadsToMenuAndFocusesItsFirstButton()
{
    Screen* cover = Show("Portada_Frm");
    QVERIFY(QTest::qWaitForWindowExposed(cover));
    QTRY_COMPARE(QApplication::focusWidget(), cover->control("Command1"));
    click("Portada_Frm", "Command1");
    QVERIFY(!loaded("Portada_Frm"));
    QVERIFY(loaded("Menu_Frm"));
    Screen* menu = ScreenRegistry::instance().find("Menu_Frm");
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // The periodicals square is the first control of the menu's tab order that takes the focus.
    QTRY_COMPARE(QApplication::focusWidget(), menu->control("Command2"));
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
}

void NavigationTest::creditsOpenOnceAndOutliveTheCover()
{
    Show("Portada_Frm");
    click("Portada_Frm", "Command2");
    Screen* credits = ScreenRegistry::instance().find("Creditos_Frm");
    QVERIFY(credits);
    QVERIFY(QTest::qWaitForWindowExposed(credits));
    QTRY_COMPARE(QApplication::focusWidget(), credits->control("Command1"));
    click("Portada_Frm", "Command2");
    QCOMPARE(ScreenRegistry::instance().find("Creditos_Frm"), credits);
    click("Portada_Frm", "Command1");
    QVERIFY(loaded("Creditos_Frm"));
    QVERIFY(loaded("Menu_Frm"));
    click("Menu_Frm", "Command3");  // "Terminar"
    QCOMPARE(ends_, 1);
    QVERIFY(ScreenRegistry::instance().loadedScreens().isEmpty());
}

void NavigationTest::closingTheCoverKeepsTheCreditsRunning()
{
    Show("Portada_Frm");
    click("Portada_Frm", "Command2");
    ScreenRegistry::instance().find("Portada_Frm")->close();
    QCoreApplication::processEvents();
    QVERIFY(!loaded("Portada_Frm"));
    QCOMPARE(ends_, 0);
    // The credits window has no close button: closing its frame does nothing.
    ScreenRegistry::instance().find("Creditos_Frm")->close();
    QVERIFY(loaded("Creditos_Frm"));
    click("Creditos_Frm", "Command1");
    QTRY_COMPARE(ends_, 1);
}

void NavigationTest::menuChoicesOpenTheCatalogueScreens_data()
{
    QTest::addColumn<QString>("square");
    QTest::addColumn<QString>("screen");
    QTest::newRow("books") << "Command1" << "Libros_Frm";
    QTest::newRow("periodicals") << "Command2" << "Revistas_Frm";
}

void NavigationTest::menuChoicesOpenTheCatalogueScreens()
{
    QFETCH(QString, screen);
    Show("Menu_Frm");
    QFETCH(QString, square);
    click("Menu_Frm", square);
    QVERIFY2(messages_.isEmpty(), messages_.isEmpty() ? "" : qPrintable(messages_.first().text));
    QVERIFY(loaded(screen));
    QVERIFY(!loaded("Menu_Frm"));
    QVERIFY(loaded("Ubica_Frm"));
    QVERIFY(!ScreenRegistry::instance().find("Ubica_Frm")->isVisible());
    click(screen, "Command2");  // "Regresar"
    QVERIFY(loaded("Menu_Frm"));
    QVERIFY(!loaded(screen));
    QVERIFY(!loaded("Ubica_Frm"));
    Screen* menu = ScreenRegistry::instance().find("Menu_Frm");
    QVERIFY(menu->control("Frame1")->isVisibleTo(menu));
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
}

void NavigationTest::locationWindowOpensOnceAndCloses()
{
    Show("Libros_Frm");
    click("Libros_Frm", "Command8");  // "?"
    Screen* ubica = ScreenRegistry::instance().find("Ubica_Frm");
    QVERIFY(ubica && ubica->isVisible());
    click("Libros_Frm", "Command8");
    QCOMPARE(ScreenRegistry::instance().find("Ubica_Frm"), ubica);
    click("Ubica_Frm", "Command1");  // "Cerrar"
    QVERIFY(!loaded("Ubica_Frm"));
    click("Libros_Frm", "Command8");
    QVERIFY(loaded("Ubica_Frm"));
    click("Ubica_Frm", "Command1");
    click("Libros_Frm", "Command2");
    QVERIFY(loaded("Menu_Frm"));
    QVERIFY(messages_.isEmpty());
}

void NavigationTest::catalogueScreenAlwaysOpensFresh()
{
    Show("Menu_Frm");
    click("Menu_Frm", "Command1");
    auto* books = qobject_cast<catalog::CatalogScreen*>(ScreenRegistry::instance().find("Libros_Frm"));
    QVERIFY(books);
    books->control<QCheckBox>("Check1")->setChecked(true);
    books->control<QLineEdit>("Text1")->setText("a");
    click("Libros_Frm", "Command4");
    QVERIFY(!books->vfiltro().isEmpty());
    click("Libros_Frm", "Command5");
    click("Libros_Frm", "Command7");
    click("Libros_Frm", "Command6");
    click("Libros_Frm", "Command2");
    click("Menu_Frm", "Command1");
    books = qobject_cast<catalog::CatalogScreen*>(ScreenRegistry::instance().find("Libros_Frm"));
    QVERIFY(books);
    QVERIFY(!books->control<QCheckBox>("Check1")->isChecked());
    QVERIFY(books->control<QLineEdit>("Text1")->text().isEmpty());
    QVERIFY(books->vfiltro().isEmpty());
    QVERIFY(books->control("Frame1")->isVisibleTo(books));
    QVERIFY(!books->control("Frame2")->isVisibleTo(books));
}

void NavigationTest::closingACatalogueScreenEndsTheProgram()
{
    Show("Revistas_Frm");
    QVERIFY(loaded("Ubica_Frm"));
    ScreenRegistry::instance().find("Revistas_Frm")->close();
    QVERIFY(!loaded("Ubica_Frm"));
    QTRY_COMPARE(ends_, 1);
}

void NavigationTest::menuStaysWhenTheCatalogueCannotOpen()
{
    const QString missing = QDir::temp().filePath("velk-no-existe/VELK.mdb");
    data::setDatabasePathForTests(missing);
    Show("Menu_Frm");
    click("Menu_Frm", "Command1");
    data::setDatabasePathForTests(QString());
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].text.contains(missing));
    QVERIFY(loaded("Menu_Frm"));
    QVERIFY(!loaded("Libros_Frm"));
    QVERIFY(!loaded("Ubica_Frm"));
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
}

QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
