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
#include <QTest>
#include <QTextEdit>

using namespace forms;

namespace {

// The screen and the buttons that lead to the panel walked, clicked in turn.
struct Place {
    QString screen;
    QStringList clicks;
};

// Controls a reader reaches: everything that takes the focus or can be pressed, and the views
// that show the catalogue.
bool reachable(QWidget* w)
{
    if (!w->isVisible())
        return false;
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
        || qobject_cast<QTextEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// The name a screen reader gives the control, and whether it says what the control is: not empty,
// and not one of the layout's own identifiers (Command4, Text2, DBGrid1…).
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

bool saysWhatItIs(const QString& name)
{
    static const QRegularExpression identifier(
        QStringLiteral("^(Command|Label|Text|Check|Data|DBCombo|DBGrid|Frame|Image|Shape|RichTextBox)\\d*$"));
    return !name.trimmed().isEmpty() && !identifier.match(name).hasMatch();
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyReachableControlSaysWhatItIs_data();
    void everyReachableControlSaysWhatItIs();
    void dataLabelsSayTheirValue_data();
    void dataLabelsSayTheirValue();

private:
    Screen* goTo(const Place& place);
    QList<Message> messages_;
};

Q_DECLARE_METATYPE(Place)

void AccessibilityTest::initTestCase()
{
    app::prepareApplication(*qApp);
    app::defineScreens();
    QVERIFY(app::chooseInstallation(app::readCommandLine({QStringLiteral(VELK_SAMPLE_DIR)})).goOn);
    setMessageSink([this](const Message& m) { messages_.append(m); });
    ScreenRegistry::instance().setEndHandler([] {});
}

void AccessibilityTest::cleanup()
{
    ScreenRegistry::instance().unloadAll();
    QCoreApplication::processEvents();
}

Screen* AccessibilityTest::goTo(const Place& place)
{
    Screen* screen = showScreen(place.screen);
    if (!screen)
        return nullptr;
    for (const QString& click : place.clicks) {
        auto* button = qobject_cast<QAbstractButton*>(screen->control(click));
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
    QTest::newRow("menu, reconstruction") << Place{screens::kMenu, {"Command4"}};
    QTest::newRow("menu, description") << Place{screens::kMenu, {"Command5"}};
    QTest::newRow("location codes") << Place{screens::kLocationCodes, {}};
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
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!reachable(w))
            continue;
        ++walked;
        const QString name = accessibleName(w);
        if (!saysWhatItIs(name))
            silent << QStringLiteral("%1 (%2) «%3»").arg(w->objectName(), w->metaObject()->className(), name);
    }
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
    for (int record = 0; record < records->recordCount() && shown->text().isEmpty(); ++record)
        records->moveTo(record);
    QVERIFY(!shown->text().isEmpty());
    QCOMPARE(face->text(QAccessible::Name), shown->text());
    QCOMPARE(face->text(QAccessible::Description), description);
    records->moveLast();
    QCOMPARE(face->text(QAccessible::Name), shown->text());
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
