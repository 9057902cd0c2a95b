// What a screen reader hears on every screen and panel: every control the reader can reach says
// what it is, and every label that shows data says its value, with its caption as description.
#include "AppScreens.h"
#include "DataControl.h"
#include "MessageBox.h"
#include "Screen.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace forms;

namespace {

// The screen and the buttons that lead to the panel walked, clicked in turn.
struct Place {
    // Name of the screen that is opened through showScreen.
    QString screen;
    // Object names of buttons on that screen, clicked in order; {"Command4", "Command5"} reaches a
    // catalogue sheet by way of its list.
    QStringList clicks;
};

// Controls a reader reaches: everything that takes the focus or can be pressed, and the views
// that show the catalogue.
bool reachable(QWidget* w)
{
    // Hidden widgets, such as the controls of panels that are not shown, are not counted.
    if (!w->isVisible())
        return false;
    // Labels are left out here; the data labels are checked by dataLabelsSayTheirValue.
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
        || qobject_cast<QTextEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// The name a screen reader gives the control, and whether it says what the control is: not empty,
// and not one of the layout's own identifiers (Command4, Text2, DBGrid1…).
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    // A widget with no accessible interface reads as an empty name, and so it fails saysWhatItIs.
    return face ? face->text(QAccessible::Name) : QString();
}

bool saysWhatItIs(const QString& name)
{
    // Only whole names match: "Command4" and "DBGrid" count as identifiers, but "Command list"
    // does not.
    static const QRegularExpression identifier(
        QStringLiteral("^(Command|Label|Text|Check|Data|DBCombo|DBGrid|Frame|Image|Shape|RichTextBox)\\d*$"));
    // A name made only of blanks counts as silent.
    return !name.trimmed().isEmpty() && !identifier.match(name).hasMatch();
}

}  // namespace

// Opens every screen and panel with the sample installation and checks what a screen reader reads
// from their controls; messages shown meanwhile go to messages_ through the sink set in
// initTestCase.
class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyReachableControlSaysWhatItIs_data();
    void everyReachableControlSaysWhatItIs();
    void dataLabelsSayTheirValue_data();
    void dataLabelsSayTheirValue();
    void listToolsAreReachedByKeyboardAndNamed();

private:
    Screen* goTo(const Place& place);
    QList<Message> messages_;
};

// Lets Place travel through QTest's data columns and QFETCH.
Q_DECLARE_METATYPE(Place)

void AccessibilityTest::initTestCase()
{
    // Sets up the look, fonts and Spanish texts as main does, then names the sample folder as
    // though it were given on the command line.
    app::prepareApplication(*qApp);
    app::defineScreens();
    QVERIFY(app::chooseInstallation(app::readCommandLine({QStringLiteral(VELK_SAMPLE_DIR)})).goOn);
    setMessageSink([this](const Message& m) { messages_.append(m); });
    ScreenRegistry::instance().setEndHandler([] {});
}

void AccessibilityTest::cleanup()
{
    // Every screen is unloaded after each row and pending events are processed, so that the next
    // row opens its screen afresh.
    ScreenRegistry::instance().unloadAll();
    QCoreApplication::processEvents();
}

Screen* AccessibilityTest::goTo(const Place& place)
{
    // A null return means the screen could not be shown, and the row then fails at its QVERIFY.
    Screen* screen = showScreen(place.screen);
    if (!screen)
        return nullptr;
    for (const QString& click : place.clicks) {
        auto* button = qobject_cast<QAbstractButton*>(screen->control(click));
        // A click name that is not a button on the screen also gives null.
        if (!button)
            return nullptr;
        button->click();
    }
    return screen;
}

void AccessibilityTest::everyReachableControlSaysWhatItIs_data()
{
    QTest::addColumn<Place>("place");
    QTest::newRow("cover") << Place{screens::kCover, {}};
    QTest::newRow("credits") << Place{screens::kCredits, {}};
    QTest::newRow("menu") << Place{screens::kMenu, {}};
    // On the menu, Command4 and Command5 open the reconstruction and description panels the rows
    // are named after.
    QTest::newRow("menu, reconstruction") << Place{screens::kMenu, {"Command4"}};
    QTest::newRow("menu, description") << Place{screens::kMenu, {"Command5"}};
    QTest::newRow("location codes") << Place{screens::kLocationCodes, {}};
    // Each catalogue screen is walked at three depths: its criteria, its list after Command4, and
    // its sheet after Command5.
    for (const QString& screen : {screens::kBooks, screens::kPeriodicals}) {
        QTest::addRow("%s, criteria", qPrintable(screen)) << Place{screen, {}};
        QTest::addRow("%s, list", qPrintable(screen)) << Place{screen, {"Command4"}};
        QTest::addRow("%s, sheet", qPrintable(screen)) << Place{screen, {"Command4", "Command5"}};
    }
}

void AccessibilityTest::everyReachableControlSaysWhatItIs()
{
    QFETCH(Place, place);
    Screen* screen = goTo(place);
    QVERIFY(screen);
    QStringList silent;
    int walked = 0;
    // findChildren searches recursively, so controls inside frames and panels are found too.
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!reachable(w))
            continue;
        ++walked;
        const QString name = accessibleName(w);
        if (!saysWhatItIs(name))
            silent << QStringLiteral("%1 (%2) «%3»").arg(w->objectName(), w->metaObject()->className(), name);
    }
    // Keeps a row from passing only because nothing was walked.
    QVERIFY(walked > 0);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral("; "))));
}

void AccessibilityTest::dataLabelsSayTheirValue_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("description");
    for (const QString& screen : {screens::kBooks, screens::kPeriodicals}) {
        const Place list{screen, {"Command4"}};
        const Place sheet{screen, {"Command4", "Command5"}};
        const QString name = screen == screens::kBooks ? QStringLiteral("books") : QStringLiteral("periodicals");
        // Each row pairs a data label on the list or the sheet with the description it must carry,
        // which is the caption shown beside it.
        QTest::addRow("%s: position", qPrintable(name)) << list << "Label2" << "Posición de la ficha actual";
        QTest::addRow("%s: count", qPrintable(name)) << list << "Label4" << "Número de fichas de la selección";
        QTest::addRow("%s: list's record number", qPrintable(name)) << list << "Label6" << "N° ficha:";
        QTest::addRow("%s: list's remarks", qPrintable(name)) << list << "Label10" << "Observaciones:";
        QTest::addRow("%s: sheet's record number", qPrintable(name)) << sheet << "Label19" << "N° ficha:";
        QTest::addRow("%s: sheet's location", qPrintable(name)) << sheet << "Label12" << "Ubicación actual:";
        QTest::addRow("%s: sheet's subject", qPrintable(name)) << sheet << "Label14" << "Disciplina:";
    }
}

void AccessibilityTest::dataLabelsSayTheirValue()
{
    QFETCH(Place, place);
    QFETCH(QString, label);
    QFETCH(QString, description);
    Screen* screen = goTo(place);
    QVERIFY(screen);
    auto* shown = screen->control<QLabel>(label);
    QVERIFY(shown);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(face);
    // Through the records until the label shows something: what is heard follows it.
    auto* records = screen->control<data::DataControl>("Data1");
    // Steps forward from the first record until the label shows text, stopping at the last record;
    // if every record leaves it empty, the next check fails.
    for (int record = 0; record < records->recordCount() && shown->text().isEmpty(); ++record)
        records->moveTo(record);
    QVERIFY(!shown->text().isEmpty());
    // The accessible name is the label's current text.
    QCOMPARE(face->text(QAccessible::Name), shown->text());
    QCOMPARE(face->text(QAccessible::Description), description);
    // After moving to the last record, the name must follow the new value rather than keep the
    // earlier one.
    records->moveLast();
    QCOMPARE(face->text(QAccessible::Name), shown->text());
}

// The list's additions: Tab leads from the grid to "Buscar en todo"; the headings say their
// column and, once sorted, the order; the grid's menu key opens a menu whose entries say what
// they do; Ctrl+E opens the export dialog.
void AccessibilityTest::listToolsAreReachedByKeyboardAndNamed()
{
    Screen* screen = goTo(Place{screens::kBooks, {"Command4"}});
    QVERIFY(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    // The grid control holds a QTableView child, and that view is what takes the focus.
    auto* view = screen->control("DBGrid1")->findChild<QTableView*>();
    QVERIFY(view);
    view->setFocus();
    // QTRY_COMPARE retries while it processes events, because focus arrives through the event
    // loop.
    QTRY_COMPARE(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Tab);
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(box);
    QCOMPARE(accessibleName(box), QStringLiteral("Buscar en todo"));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QVERIFY(table && table->tableInterface());
    // child(3) is the heading of section 2, the section clicked below; the columnCount guard
    // avoids asking a narrower table for it.
    QAccessibleInterface* heading = table->tableInterface()->columnCount() > 2 ? table->child(3) : nullptr;
    QVERIFY(heading);
    QCOMPARE(heading->role(), QAccessible::ColumnHeader);
    QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("Autor"));
    // Before any sorting, the heading has no description.
    QVERIFY(heading->text(QAccessible::Description).isEmpty());
    QHeaderView* headings = view->horizontalHeader();
    // Clicks the middle of section 2's heading to sort by that column.
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                      QPoint(headings->sectionViewportPosition(2) + headings->sectionSize(2) / 2, headings->height() / 2));
    // The sort is applied through events, so the description is polled until it changes.
    QTRY_COMPARE(table->child(3)->text(QAccessible::Description), QStringLiteral("Orden ascendente"));

    QStringList entries;
    // The timer fires when events are next processed, whether inside the menu's own loop or in
    // QTRY_VERIFY below; it reads the entries and closes the menu.
    QTimer::singleShot(0, [&entries] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    entries << action->text();
            menu->close();
        }
    });
    // What the menu key becomes on its way from the keyboard.
    const QPoint cell = view->visualRect(view->currentIndex()).center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, cell, view->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(view->viewport(), &menuKey);
    QTRY_VERIFY(!entries.isEmpty());
    QVERIFY2(entries.contains(QStringLiteral("Copiar")) && entries.contains(QStringLiteral("Exportar…")),
             qPrintable(entries.join(u'|')));
    // The first entry must be the sort entry for a column.
    QVERIFY2(entries.first().startsWith(QStringLiteral("Ordenar por «")), qPrintable(entries.first()));

    QString dialogTitle;
    // The same pattern for the export dialog: its title is read and then reject closes it.
    QTimer::singleShot(0, [&dialogTitle] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogTitle = dialog->windowTitle();
            dialog->reject();
        }
    });
    // Makes the screen active again and gives the grid the focus so that Ctrl+E reaches it.
    QApplication::setActiveWindow(screen);
    view->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_E, Qt::ControlModifier);
    QTRY_COMPARE(dialogTitle, QStringLiteral("Exportar la lista"));
}

// Expands to a main that makes a QApplication and runs each private slot in turn, each _data slot
// feeding the rows of its test.
QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
